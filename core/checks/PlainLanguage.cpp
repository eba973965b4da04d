#include "core/checks/PlainLanguage.h"

#include "core/base/Text.h"
#include "core/checks/LanguageAdvisory.h"
#include "core/checks/TagText.h"
#include "core/checks/TextUnits.h"
#include "core/structure/ReadingOrder.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace pelorin {

namespace {

std::int64_t lettered(const std::vector<std::string>& tokens) {
    return std::ranges::count_if(tokens,
                                 [](const auto& t) { return TextUnits::containsLetter(t); });
}

std::string rounded(double value) {
    return TextUnits::decimal(static_cast<long long>(std::round(value)));
}

} // namespace

std::vector<PlainLanguageHint> PlainLanguage::hints(const PDFInspection& inspection,
                                                    const PDFEdits& edits) {
    static const std::set<std::string, std::less<>> roles{"P",     "LBody", "LI",     "BlockQuote",
                                                          "Quote", "Note",  "Caption"};
    const std::string document =
        LanguageAdvisory::primary(edits.language.value_or(inspection.language));
    std::vector<PlainLanguageHint> found;
    for (const auto& tag : ReadingOrder::tags(inspection, edits)) {
        if (!roles.contains(tag.role)) {
            continue;
        }
        const std::string own = LanguageAdvisory::primary(tag.language);
        const bool english = (own.empty() ? document : own) == "en";
        if (auto hint =
                analyze(tag.id, TagText::page(tag), Text::collapse(TagText::of(tag)), english)) {
            found.push_back(std::move(*hint));
        }
    }
    return found;
}

std::int64_t PlainLanguage::syllables(std::string_view word) {
    const std::string letters = TextUnits::filtered(
        Text::lowercased(word), [](char32_t c) { return TextUnits::isLetter(c); });
    if (letters.empty()) {
        return 0;
    }
    std::int64_t groups = 0;
    bool inGroup = false;
    for (const char c : letters) {
        const bool vowel = std::string_view("aeiouy").find(c) != std::string_view::npos;
        groups += vowel && !inGroup ? 1 : 0;
        inGroup = vowel;
    }
    if (letters.ends_with('e') && !letters.ends_with("le") && groups > 1) {
        --groups;
    }
    return std::max<std::int64_t>(groups, 1);
}

std::optional<PlainLanguageHint> PlainLanguage::analyze(const std::string& element,
                                                        std::optional<std::int64_t> page,
                                                        std::string_view text, bool english) {
    const auto tokens = TextUnits::words(text);
    std::vector<std::string> words;
    std::ranges::copy_if(tokens, std::back_inserter(words),
                         [](const auto& t) { return TextUnits::containsLetter(t); });
    if (static_cast<std::int64_t>(words.size()) < minimumWords) {
        return std::nullopt;
    }
    const auto numeric =
        std::ranges::count_if(tokens, [](const auto& t) { return TextUnits::containsNumber(t); });
    if (static_cast<double>(numeric) /
            static_cast<double>(std::max<std::size_t>(tokens.size(), 1)) >=
        0.12) {
        return std::nullopt;
    }
    std::vector<std::int64_t> counts;
    for (const auto& sentence : TextUnits::sentences(text)) {
        if (const auto count = lettered(TextUnits::words(sentence)); count > 0) {
            counts.push_back(count);
        }
    }
    if (counts.empty()) {
        return std::nullopt;
    }
    PlainLanguageHint hint;
    hint.element = element;
    hint.page = page;
    hint.excerpt = Text::graphemePrefix(text, 240);
    hint.words = static_cast<std::int64_t>(words.size());
    hint.sentences = static_cast<std::int64_t>(counts.size());
    hint.averageSentence = static_cast<double>(hint.words) / static_cast<double>(hint.sentences);
    hint.longestSentence = *std::ranges::max_element(counts);
    if (english) {
        std::int64_t total = 0;
        for (const auto& word : words) {
            total += syllables(word);
        }
        hint.readingEase = 206.835 - 1.015 * hint.averageSentence -
                           84.6 * static_cast<double>(total) / static_cast<double>(hint.words);
    }
    if (hint.averageSentence >= longAverage) {
        hint.advice.push_back("Sentences average " + rounded(hint.averageSentence) +
                              " words. Shorter sentences are easier to follow.");
    }
    if (hint.longestSentence >= longSentence) {
        hint.advice.push_back("One sentence runs to " + TextUnits::decimal(hint.longestSentence) +
                              " words. Consider splitting it.");
    }
    if (hint.readingEase && *hint.readingEase < hardReadingEase) {
        hint.advice.push_back("Reading ease is about " + rounded(*hint.readingEase) +
                              ", which is hard for many readers.");
    }
    if (hint.advice.empty()) {
        return std::nullopt;
    }
    return hint;
}

} // namespace pelorin
