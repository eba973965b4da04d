#pragma once

#include "core/checks/PlainLanguageHint.h"
#include "core/model/PDFEdits.h"
#include "core/model/PDFInspection.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Optional advice on sentence length and readability for paragraph-like tags. Advice only: it
// never changes the document, the review checklist or any result.
namespace pelorin::PlainLanguage {

inline constexpr std::int64_t minimumWords = 30;
inline constexpr double longAverage = 25.0;
inline constexpr std::int64_t longSentence = 40;
inline constexpr double hardReadingEase = 30.0;
inline constexpr std::string_view settingKey = "plainLanguageHints";
inline constexpr std::string_view settingCopy =
    "Off by default. Adds advice on sentence length and readability for tagged paragraphs. This "
    "is advice only, and it never affects the review checklist or any result.";

// The hints for the paragraph-like tags (P, LBody, LI, BlockQuote, Quote, Note, Caption) of the
// draft's reading order, in that order. A tag's text is English when its own language, else the
// document's, has the primary subtag "en". Never fails.
std::vector<PlainLanguageHint> hints(const PDFInspection& inspection, const PDFEdits& edits);

// The hint for one element's text: none for fewer than 30 words, for text whose word tokens hold
// digits in 12 % or more of the cases, and for text that needs no advice.
std::optional<PlainLanguageHint> analyze(const std::string& element,
                                         std::optional<std::int64_t> page, std::string_view text,
                                         bool english);

// Estimated syllables of one word: groups of the vowels a, e, i, o, u and y, less a final
// silent "e" (not "le"), at least 1; 0 for a word without letters.
std::int64_t syllables(std::string_view word);

} // namespace pelorin::PlainLanguage
