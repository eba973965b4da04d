#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pelorin {

// The best language of a text, as a recogniser names it.
struct LanguageGuess {
    std::string code;  // a language code such as "en", "pt" or "zh-Hant"
    double confidence; // 0...1

    bool operator==(const LanguageGuess&) const = default;
};

// Identifies the language of a text on this computer. Implementations keep no state between
// calls and are safe to use from any thread.
class LanguageRecognizer {
public:
    virtual ~LanguageRecognizer() = default;
    // The most likely language of `sample`, or nothing when none is recognised.
    virtual std::optional<LanguageGuess> recognize(std::string_view sample) const = 0;
};

} // namespace pelorin
