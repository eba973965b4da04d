#include "core/checks/LinkText.h"

#include "core/base/Text.h"
#include "core/checks/TextUnits.h"

#include <unicode/regex.h>

#include <memory>
#include <stdexcept>

namespace pelorin {

namespace {

std::unique_ptr<icu::RegexPattern> compiled(const char16_t* source) {
    UParseError where{};
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexPattern> pattern(
        icu::RegexPattern::compile(icu::UnicodeString(source), 0, where, status));
    if (U_FAILURE(status)) {
        throw std::runtime_error("A link text pattern could not be compiled.");
    }
    return pattern;
}

bool matches(const icu::RegexPattern& pattern, const std::string& text) {
    const icu::UnicodeString input = icu::UnicodeString::fromUTF8(text);
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::RegexMatcher> matcher(pattern.matcher(input, status));
    return U_SUCCESS(status) && matcher->matches(status) && U_SUCCESS(status);
}

bool trimmable(char32_t c) {
    return Text::isWhiteSpace(c) || TextUnits::isPunctuationOrSymbol(c);
}

} // namespace

std::string_view VagueLink::reasonText(Reason reason) {
    return reason == Reason::vague ? "Does not say where it goes" : "A web address read aloud";
}

std::optional<VagueLink::Reason> VagueLink::reasonFrom(std::string_view text) {
    for (const auto reason : {Reason::vague, Reason::rawURL}) {
        if (text == reasonText(reason)) {
            return reason;
        }
    }
    return std::nullopt;
}

const std::set<std::string, std::less<>>& LinkText::vague() {
    static const std::set<std::string, std::less<>> phrases{"click here",
                                                            "click",
                                                            "here",
                                                            "tap here",
                                                            "press here",
                                                            "go here",
                                                            "see here",
                                                            "read more",
                                                            "learn more",
                                                            "see more",
                                                            "find out more",
                                                            "more",
                                                            "more info",
                                                            "more information",
                                                            "more details",
                                                            "details",
                                                            "info",
                                                            "link",
                                                            "this link",
                                                            "follow this link",
                                                            "this page",
                                                            "this",
                                                            "website",
                                                            "web site",
                                                            "web page",
                                                            "webpage",
                                                            "continue",
                                                            "continue reading",
                                                            "go",
                                                            "download",
                                                            "click this link",
                                                            "click to view"};
    return phrases;
}

std::string LinkText::normalized(std::string_view text) {
    const std::u32string points = Text::codePoints(Text::lowercased(Text::collapse(text)));
    std::size_t begin = 0;
    std::size_t end = points.size();
    while (begin < end && trimmable(points[begin])) {
        ++begin;
    }
    while (end > begin && trimmable(points[end - 1])) {
        --end;
    }
    std::string kept;
    for (std::size_t i = begin; i < end; ++i) {
        Text::appendUtf8(kept, points[i]);
    }
    return kept;
}

bool LinkText::isVague(std::string_view text) {
    return vague().contains(normalized(text));
}

bool LinkText::isRawURL(std::string_view text) {
    static const auto prefixed = compiled(u"^(https?://|ftp://|www\\.)\\S+$");
    static const auto dotted = compiled(u"^[a-z0-9-]+(\\.[a-z0-9-]+)*\\."
                                        u"(com|org|net|gov|edu|io|co|uk|us|int|mil|info)"
                                        u"(/\\S*)?[.,;)]?$");
    const std::string joined = Text::lowercased(
        TextUnits::filtered(text, [](char32_t c) { return !Text::isWhiteSpace(c); }));
    if (Text::graphemeCount(joined) < 4 || joined.find('@') != std::string::npos) {
        return false;
    }
    return matches(*prefixed, joined) || matches(*dotted, joined);
}

std::optional<VagueLink::Reason> LinkText::reason(std::string_view text) {
    if (isRawURL(text)) {
        return VagueLink::Reason::rawURL;
    }
    return isVague(text) ? std::optional(VagueLink::Reason::vague) : std::nullopt;
}

std::optional<VagueLink> LinkText::finding(const std::string& id, std::int64_t page,
                                           std::string_view visible, std::string_view tagged,
                                           std::string_view description,
                                           const std::string& context) {
    const std::string described = Text::collapse(description);
    if (!described.empty() && !reason(described)) {
        return std::nullopt;
    }
    for (const std::string& candidate :
         {Text::collapse(tagged), Text::collapse(visible), described}) {
        if (candidate.empty()) {
            continue;
        }
        if (const auto found = reason(candidate)) {
            return VagueLink{id, page, candidate, context, *found};
        }
    }
    return std::nullopt;
}

} // namespace pelorin
