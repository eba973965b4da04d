#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pelorin {

// A passage that may be written in another language than its element or the document declares.
struct LanguagePassage {
    std::int64_t page = 0;                // 1-based
    std::optional<std::string> elementID; // none for untagged page content
    std::string text;                     // the first 400 characters of the source text
    std::string language;                 // the recognised code, as the recogniser gives it
    double confidence = 0;                // 0.9 to 1

    // The page, the element id (empty when none) and the first 40 characters of the text,
    // joined by ":".
    std::string id() const;

    bool operator==(const LanguagePassage&) const = default;
};

// The result of one language analysis.
struct LanguageReport {
    std::vector<LanguagePassage> passages; // in source order, at most 2,000
    // The language most of the document reads as, when it differs from the declared one.
    std::optional<std::string> documentMismatch;
    // One sentence shown in place of the list.
    std::optional<std::string> note;
    std::int64_t checked = 0; // sources the recogniser classified

    bool operator==(const LanguageReport&) const = default;
};

} // namespace pelorin
