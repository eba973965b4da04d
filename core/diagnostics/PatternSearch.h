#pragma once

#include <string_view>

namespace pelorin::PatternSearch {

// True when the ICU regular expression `pattern` matches somewhere in `text` (UTF-8; ill-formed
// sequences count as U+FFFD). `ignoreCase` applies Unicode case-insensitive matching. A pattern
// that does not compile throws std::runtime_error.
bool found(std::u16string_view pattern, std::string_view text, bool ignoreCase = false);

} // namespace pelorin::PatternSearch
