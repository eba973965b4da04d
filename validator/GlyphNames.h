#pragma once

#include <string_view>

namespace pelorin::validator {

// Whether a glyph name maps to Unicode by the Adobe Glyph List rules: the part before the first
// period, split at underscores, consists of names of the list or of the uniXXXX and uXXXX[XX]
// forms.
bool isKnownGlyphName(std::string_view name);

// Whether a glyph name is one of the Adobe standard Latin character set or of the character set
// of the Symbol font (PDF Reference, Appendix D), the names ISO 19005-1 lets a Type 1 font use
// without a ToUnicode map.
bool isStandardLatinOrSymbolName(std::string_view name);

} // namespace pelorin::validator
