#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pelorin {

// Advice on sentence length and readability for one element. Identified by `element`.
struct PlainLanguageHint {
    std::string element;               // the structure element's id
    std::optional<std::int64_t> page;  // 1-based; none when the element has no page
    std::string excerpt;               // the first 240 characters of its text
    std::int64_t words = 0;            // word tokens that hold a letter
    std::int64_t sentences = 0;        // sentences that hold a word
    double averageSentence = 0;        // words / sentences
    std::int64_t longestSentence = 0;  // words of the longest sentence
    std::optional<double> readingEase; // Flesch reading ease, English text only
    std::vector<std::string> advice;   // one to three sentences

    bool operator==(const PlainLanguageHint&) const = default;
};

} // namespace pelorin
