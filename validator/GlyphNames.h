#pragma once

#include <string_view>

namespace pelorin::validator {

// Whether a glyph name maps to Unicode by the Adobe Glyph List rules: the part before the first
// period, split at underscores, consists of names of the list or of the uniXXXX and uXXXX[XX]
// forms.
bool isKnownGlyphName(std::string_view name);

} // namespace pelorin::validator
