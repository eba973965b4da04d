#pragma once

#include "core/checks/LanguageRecognizer.h"
#include "core/checks/LanguageReport.h"
#include "core/model/PDFEdits.h"
#include "core/model/PDFInspection.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Passages written in another language than the document or their element declares, found by an
// on-device recogniser. Advice only.
namespace pelorin::LanguageAdvisory {

// Fewest words and letters a text needs before it is recognised.
inline constexpr std::size_t minimumWords = 6;
inline constexpr std::size_t minimumLetters = 40;
// Lowest recogniser confidence for which a passage is reported.
inline constexpr double minimumConfidence = 0.9;
// Most passages one report keeps.
inline constexpr std::size_t passageLimit = 2'000;

// One piece of document text to recognise.
struct Source {
    std::int64_t page = 0;                // 1-based
    std::optional<std::string> elementID; // none for untagged page content
    std::string text;                     // white-space runs collapsed
    std::string language;                 // the element's declared language; empty when none
};

// The texts of the draft's tags in reading order (artifacts and tags without text or page left
// out); for a document without such tags, chunks of its top-level text content of about 160
// characters that never span two pages.
std::vector<Source> sources(const PDFInspection& inspection, const PDFEdits& edits);

// The recogniser's best language for the words of `text` that are neither web nor e-mail
// addresses and hold a letter; nothing when fewer than 6 such words or 40 letters remain, or
// when 60 % or more of the letters are capitals.
std::optional<LanguageGuess> recognize(std::string_view text, const LanguageRecognizer& recognizer);

// Recognises every source (asking `isCancelled` before each one, and throwing
// CancellationError when it answers true) and lists those that read as another language than
// the document (`document`, or the language most text reads as when that is empty) with a
// confidence of at least 0.9, unless their element already declares it. When more than half of
// the checked sources form one such language, the report names that language instead.
LanguageReport analyze(const std::vector<Source>& sources, std::string_view document,
                       const LanguageRecognizer& recognizer,
                       const std::function<bool()>& isCancelled);

// The primary language subtag, lower-cased: "en-GB", "EN_gb" and "en" all give "en".
std::string primary(std::string_view code);

// The English name of a language code ("de" gives "German"); the code itself when it has none.
std::string displayName(std::string_view code);

} // namespace pelorin::LanguageAdvisory
