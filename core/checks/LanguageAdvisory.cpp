/*
 * Looks for passages whose language differs from the document's. Text comes from the tags in
 * reading order, or from page-bound chunks of content when no tag yields text. Each source is
 * reduced to a sample of real words and given to the recogniser. The results are then compared
 * with a baseline, which is the declared language or, without one, the language with the most
 * text. When more than half of the checked sources point to one other language, a single note on
 * the document language replaces the passage list.
 */
#include "core/checks/LanguageAdvisory.h"

#include "core/base/CancellationError.h"
#include "core/base/Text.h"
#include "core/checks/TagText.h"
#include "core/checks/TextUnits.h"
#include "core/structure/ReadingOrder.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <map>

namespace pelorin {

namespace {

bool isAddress(const std::string& word) {
    return word.find("://") != std::string::npos || word.find('@') != std::string::npos ||
           Text::lowercased(word).starts_with("www.");
}

// Points into the caller's sources, which must stay in place until the analysis returns.
struct Recognised {
    const LanguageAdvisory::Source* source;
    LanguageGuess guess;
};

std::string noPassageNote() {
    return "No passage was long enough to check. Passages need at least " +
           TextUnits::decimal(LanguageAdvisory::minimumWords) + " words and " +
           TextUnits::decimal(LanguageAdvisory::minimumLetters) + " letters.";
}

// The language with the largest character total; the first of equal totals.
std::string largestTotal(const std::map<std::string, std::size_t>& totals) {
    // The map is ordered by code, so of two equal totals the alphabetically earlier code wins.
    const auto largest = std::ranges::max_element(
        totals, [](const auto& a, const auto& b) { return a.second < b.second; });
    return largest == totals.end() ? std::string() : largest->first;
}

// Untagged text in chunks: a chunk is closed before an item of another page, or once it holds
// more than 159 characters.
std::vector<LanguageAdvisory::Source> contentChunks(const PDFInspection& inspection) {
    std::vector<LanguageAdvisory::Source> chunks;
    std::optional<LanguageAdvisory::Source> open;
    const auto close = [&] {
        if (open && !open->text.empty()) {
            chunks.push_back(std::move(*open));
        }
        open.reset();
    };
    for (const auto& item : inspection.content.value_or(std::vector<PDFContentItem>{})) {
        if (item.kind != "text") {
            continue;
        }
        // The size is tested before an item is added and items are never split, so a chunk can
        // pass the limit: 150 characters plus an item of 30 make 181 with the space, and the next
        // text item starts a new chunk.
        if (open && (open->page != item.page || Text::graphemeCount(open->text) > 159)) {
            close();
        }
        if (!open) {
            open = LanguageAdvisory::Source{item.page, std::nullopt, "", ""};
        }
        const std::string text = Text::collapse(item.text);
        open->text += (open->text.empty() || text.empty() ? "" : " ") + text;
    }
    // The last chunk has no following item to close it.
    close();
    return chunks;
}

} // namespace

std::vector<LanguageAdvisory::Source> LanguageAdvisory::sources(const PDFInspection& inspection,
                                                                const PDFEdits& edits) {
    std::vector<Source> found;
    for (const auto& tag : ReadingOrder::tags(inspection, edits)) {
        const std::string text = Text::collapse(TagText::of(tag));
        const auto page = TagText::page(tag);
        if (tag.role != "Artifact" && !text.empty() && page) {
            found.push_back({*page, tag.id, text, tag.language});
        }
    }
    return found.empty() ? contentChunks(inspection) : found;
}

// Chunks of untagged text have no element id, which leaves the middle part empty, as in
// "3::Bonjour".
std::string LanguagePassage::id() const {
    return TextUnits::decimal(page) + ":" + elementID.value_or("") + ":" +
           Text::graphemePrefix(text, 40);
}

std::optional<LanguageGuess> LanguageAdvisory::recognize(std::string_view text,
                                                         const LanguageRecognizer& recognizer) {
    std::vector<std::string> kept;
    for (auto& word : Text::split(text)) {
        if (!isAddress(word) && TextUnits::containsLetter(word)) {
            kept.push_back(std::move(word));
        }
    }
    std::string sample;
    for (const auto& word : kept) {
        sample += (sample.empty() ? "" : " ") + word;
    }
    std::size_t letters = 0;
    std::size_t capitals = 0;
    for (const char32_t c : Text::codePoints(sample)) {
        if (TextUnits::isLetter(c)) {
            ++letters;
            capitals += TextUnits::isUppercase(c) ? 1 : 0;
        }
    }
    // Too few words or letters, or mostly capitals, give no guess. The letter count is tested
    // before the ratio that divides by it. Of 100 letters, 60 capitals are refused and 59
    // accepted.
    if (kept.size() < minimumWords || letters < minimumLetters ||
        static_cast<double>(capitals) / static_cast<double>(letters) >= 0.6) {
        return std::nullopt;
    }
    return recognizer.recognize(sample);
}

LanguageReport LanguageAdvisory::analyze(const std::vector<Source>& sources,
                                         std::string_view document,
                                         const LanguageRecognizer& recognizer,
                                         const std::function<bool()>& isCancelled) {
    LanguageReport report;
    std::map<std::string, std::size_t> totals;
    std::vector<Recognised> recognised;
    for (const auto& source : sources) {
        if (isCancelled && isCancelled()) {
            throw CancellationError();
        }
        auto guess = recognize(source.text, recognizer);
        if (!guess) {
            continue;
        }
        ++report.checked;
        // Weighs a language by the length of the whole source, including the addresses and numbers
        // left out of the sample, so one long passage can outweigh several short ones.
        totals[primary(guess->code)] += Text::graphemeCount(source.text);
        recognised.push_back({&source, std::move(*guess)});
    }
    if (report.checked == 0) {
        report.note = noPassageNote();
        return report;
    }
    const std::string declared = primary(document);
    const std::string baseline = declared.empty() ? largestTotal(totals) : declared;
    for (const auto& [source, guess] : recognised) {
        const std::string language = primary(guess.code);
        // Regions do not count, as primary codes are compared: "en-GB" fits a baseline of "en". A
        // passage whose own tag already declares the recognised language is also passed over.
        if (language == baseline || guess.confidence < minimumConfidence ||
            (!source->language.empty() && primary(source->language) == language)) {
            continue;
        }
        report.passages.push_back({source->page, source->elementID,
                                   Text::graphemePrefix(source->text, 400), guess.code,
                                   guess.confidence});
    }
    if (!declared.empty() && !report.passages.empty()) {
        std::map<std::string, std::vector<const LanguagePassage*>> groups;
        for (const auto& passage : report.passages) {
            groups[primary(passage.language)].push_back(&passage);
        }
        const auto& largest = std::ranges::max_element(groups, [](const auto& a, const auto& b) {
                                  return a.second.size() < b.second.size();
                              })->second;
        // True when the largest group is more than half of the checked sources. Of 10 checked, 6
        // in one language give the mismatch note (10 < 12), while 5 leave the passages listed (10
        // < 10 fails).
        if (report.checked < 2 * static_cast<std::int64_t>(largest.size())) {
            // The code is copied because the groups point into the passages, which are cleared
            // below.
            const std::string code = largest.front()->language;
            report.note = "Most of this document reads as " + displayName(code) +
                          ", but its language is set to " + std::string(document) +
                          ". Check the document language first.";
            report.documentMismatch = code;
            report.passages.clear();
            return report;
        }
    }
    // The cut comes after the mismatch test, which has to count all differing passages.
    if (report.passages.size() > passageLimit) {
        report.passages.resize(passageLimit);
    }
    return report;
}

// Gives the first non-empty part in lower case: "en-US" and "EN_us" both become "en", and leading
// separators are skipped. A code without such a part gives an empty string, which the analysis
// takes as no declared language.
std::string LanguageAdvisory::primary(std::string_view code) {
    std::string piece;
    for (const char c : code) {
        if (c == '-' || c == '_') {
            if (!piece.empty()) {
                break;
            }
        } else {
            piece += c;
        }
    }
    return Text::lowercased(piece);
}

std::string LanguageAdvisory::displayName(std::string_view code) {
    std::string tag(code);
    // The ICU parser used below reads language tags, whose parts are joined by hyphens.
    std::replace(tag.begin(), tag.end(), '_', '-');
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale = icu::Locale::forLanguageTag(tag, status);
    if (U_FAILURE(status) || locale.isBogus() || *locale.getLanguage() == '\0') {
        return std::string(code);
    }
    icu::UnicodeString name;
    locale.getDisplayLanguage(icu::Locale::getEnglish(), name);
    std::string english;
    name.toUTF8String(english);
    // ICU returns the bare language code when it has no name for it; the code as passed in, with
    // its region, is then shown instead.
    return english.empty() || english == locale.getLanguage() ? std::string(code) : english;
}

} // namespace pelorin
