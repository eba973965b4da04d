/*
 * Runs one ICU regular expression search per call, compiling the pattern afresh and keeping no
 * state between calls.
 */
#include "core/diagnostics/PatternSearch.h"

#include "core/base/Text.h"

#include <unicode/regex.h>

#include <memory>
#include <stdexcept>

namespace pelorin::PatternSearch {

bool found(std::u16string_view pattern, std::string_view text, bool ignoreCase) {
    UErrorCode status = U_ZERO_ERROR;
    UParseError where;
    // This constructor borrows the characters without copying them, and false says that no
    // terminator follows. The same holds for input below, so wide and input must both outlive the
    // matcher.
    const icu::UnicodeString source(false, pattern.data(), static_cast<int32_t>(pattern.size()));
    const std::unique_ptr<icu::RegexPattern> compiled(icu::RegexPattern::compile(
        source, ignoreCase ? UREGEX_CASE_INSENSITIVE : 0, where, status));
    if (U_FAILURE(status))
        throw std::runtime_error("A text pattern did not compile.");
    const std::u16string wide = Text::toUtf16(text);
    const icu::UnicodeString input(false, wide.data(), static_cast<int32_t>(wide.size()));
    const std::unique_ptr<icu::RegexMatcher> matcher(compiled->matcher(input, status));
    if (U_FAILURE(status))
        throw std::runtime_error("A text pattern could not be matched.");
    const bool result = matcher->find(status) != 0;
    // A search that ICU gives up on also returns false, so the status must be checked before that
    // counts as no match.
    if (U_FAILURE(status))
        throw std::runtime_error("A text pattern could not be matched.");
    return result;
}

} // namespace pelorin::PatternSearch
