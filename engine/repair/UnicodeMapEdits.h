#pragma once

#include "core/model/PDFFont.h"
#include "core/model/UnicodeMapEdit.h"

#include <string>
#include <vector>

class QPDF;

namespace pelorin::engine {

// Unicode maps of fonts: each named font gets a new /ToUnicode CMap that merges the Unicode
// text the font gives its codes now (as the inspection reads it from the source's page content)
// with the draft's mappings, which win. Texts are written as UTF-16BE hexadecimal strings.
// Fonts are found by the inspection's ids (FontDictionaries), also direct font dictionaries;
// the map declares the code space of the font's codes (CodeSpace), also of codes of several
// lengths. A font whose dictionary cannot be found, or whose code lengths cannot be told apart,
// is refused.
struct UnicodeMapEdits {
    // `fonts` are the document's fonts as read before any change (nothing when they could not
    // be read).
    static void apply(QPDF& document, const std::optional<std::vector<PDFFont>>& fonts,
                      const std::vector<UnicodeMapEdit>& edits);
};

} // namespace pelorin::engine
