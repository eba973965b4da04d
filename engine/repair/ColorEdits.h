#pragma once

#include "core/model/ColorEdit.h"

#include <vector>

class QPDF;

namespace pelorin::engine {

// New colours of the page content's colour instructions, found by the inspection's ids
// ("color <obj>.<gen>:<index>", ContentIds): the operator at that index of the page's content
// (its /Contents joined) or of the form XObject's stream. The operator and its operands are
// replaced by the same kind of instruction in DeviceRGB: "r g b rg" for a fill colour (g, rg, k),
// "r g b RG" for a stroke colour (G, RG, K). Instructions that set a colour in another colour
// space (cs, sc, scn and their stroke forms) are refused: later operators of the stream may
// rely on that space. A changed page gets its content as one new stream; a changed form XObject
// keeps its object, so every page that draws it shows the new colour.
struct ColorEdits {
    static void apply(QPDF& document, const std::vector<ColorEdit>& edits);
};

} // namespace pelorin::engine
