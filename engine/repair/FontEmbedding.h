#pragma once

#include "core/model/PDFFont.h"

#include <optional>
#include <string>
#include <vector>

class QPDF;

namespace pelorin::engine {

class SubstituteFonts;

// Embeds installed font files with the same metrics (SubstituteFonts) in fonts that are not
// embedded and stand for one of the 14 standard fonts, so that every glyph keeps its place.
//
// A Type 1 font gets the URW base 35 Type 1 program as /FontFile; a TrueType font the
// Liberation TrueType program as /FontFile2. The font keeps its /BaseFont, encoding and
// /Widths; a font without /Widths gets them from the substitute's metrics (AFM) for each code
// its encoding gives a glyph, and a font descriptor is added or completed from the same metrics.
// A font the inspection does not list, one already embedded, one that no installed file
// matches and a Type 0 or Type 3 font are refused with a sentence that names the font.
struct FontEmbedding {
    // `fonts` are the document's fonts as read before any change (nothing when they could not
    // be read); `ids` the fonts to embed.
    static void apply(QPDF& document, SubstituteFonts& substitutes,
                      const std::optional<std::vector<PDFFont>>& fonts,
                      const std::vector<std::string>& ids);
};

} // namespace pelorin::engine
