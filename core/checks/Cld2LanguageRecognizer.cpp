/*
 * Turns a text sample into a language code with a confidence from 0 to 1, or nothing when CLD2
 * names no language. The sample is repaired to well-formed UTF-8, checked for length, and then
 * judged in one call.
 */
#include "core/checks/Cld2LanguageRecognizer.h"

#include "core/base/Text.h"

#include <cld2/public/compact_lang_det.h>

#include <algorithm>
#include <limits>

namespace pelorin {

std::optional<LanguageGuess> Cld2LanguageRecognizer::recognize(std::string_view sample) const {
    // CLD2 reads only well-formed UTF-8: ill-formed bytes become U+FFFD first.
    const std::string text = Text::toUtf8(Text::toUtf16(sample));
    // CLD2 takes the length as an int, so a longer text would not survive the cast below.
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        return std::nullopt;
    }
    CLD2::Language languages[3];
    int percents[3] = {};
    int textBytes = 0;
    bool reliable = false;
    // The argument true says that the sample is plain text, not HTML.
    const CLD2::Language top =
        CLD2::DetectLanguageSummary(text.data(), static_cast<int>(text.size()), true, languages,
                                    percents, &textBytes, &reliable);
    if (top == CLD2::UNKNOWN_LANGUAGE || top == CLD2::TG_UNKNOWN_LANGUAGE) {
        return std::nullopt;
    }
    // The summary language can differ from the first ranked one; its share is then unknown and
    // counts as 0.
    const int percent = languages[0] == top ? percents[0] : 0;
    const double share = std::clamp(percent / 100.0, 0.0, 1.0);
    return LanguageGuess{CLD2::LanguageCode(top), reliable ? share : std::min(share, 0.5)};
}

} // namespace pelorin
