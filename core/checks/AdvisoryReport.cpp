/*
 * Answers questions about a finished scan without altering it. Hidden lines are classified against
 * the facts anew at each call, and a filtered copy drops the items whose key, built from a check's
 * identifier, the page and the text, the caller has set aside. Items with equal keys leave
 * together. Because classification works on whatever lines the report holds, calling it on the
 * filtered copy leaves the dropped lines out of its input.
 */
#include "core/checks/AdvisoryReport.h"

#include "core/checks/Advisories.h"
#include "core/checks/HiddenText.h"

#include <algorithm>

namespace pelorin {

namespace {

template <typename Item, typename Key>
std::vector<Item> kept(const std::vector<Item>& items, const std::set<std::string>& keys, Key key) {
    std::vector<Item> remaining;
    std::ranges::copy_if(items, std::back_inserter(remaining),
                         [&](const Item& item) { return !keys.contains(key(item)); });
    return remaining;
}

} // namespace

AdvisoryReport::AdvisoryReport(std::string sha256, std::optional<AdvisoryFacts> engineFacts)
    : sourceSHA256(std::move(sha256)), facts(std::move(engineFacts)) {}

HiddenReport AdvisoryReport::hidden() const {
    return HiddenText::classify(hiddenLines, facts);
}

AdvisoryReport AdvisoryReport::leavingOut(const std::set<std::string>& keys) const {
    if (keys.empty()) {
        return *this;
    }
    using Advisories::setAsideKey;
    // Starting from a full copy carries over the hash, the reasons, the truncation flag and the
    // invisible runs, none of which is filtered.
    AdvisoryReport copy = *this;
    copy.links = kept(links, keys, [](const VagueLink& link) {
        return setAsideKey(Advisories::links, link.page, link.text);
    });
    copy.hiddenLines = kept(hiddenLines, keys, [](const HiddenLine& line) {
        return setAsideKey(Advisories::hidden, line.page, line.text);
    });
    copy.language.passages = kept(language.passages, keys, [](const LanguagePassage& passage) {
        return setAsideKey(Advisories::language, passage.page, passage.text);
    });
    if (copy.facts) {
        copy.facts->colorLines = kept(facts->colorLines, keys, [](const auto& line) {
            return setAsideKey(Advisories::color, line.page, line.text);
        });
        // Phrases share the colour check's identifier with the lines above; adding the context
        // keeps the same phrase in two different sentences of a page apart.
        copy.facts->colorPhrases = kept(facts->colorPhrases, keys, [](const auto& phrase) {
            return setAsideKey(Advisories::color, phrase.page,
                               phrase.phrase + " " + phrase.context);
        });
    }
    return copy;
}

} // namespace pelorin
