#pragma once

#include "core/model/ColorEdit.h"

#include <vector>

class QPDF;

namespace pelorin::engine {

// New colours of the page content's colour instructions, found by the inspection's ids
// ("color <obj>.<gen>:<index>", ContentIds): the operator at that index of the page's content
// (its /Contents joined) or of the form XObject's stream. The operator and its operands are
// replaced by the same kind of instruction in DeviceRGB: "r g b rg" for a fill colour (g, rg, k,
// cs, sc, scn), "r g b RG" for a stroke colour (G, RG, K, CS, SC, SCN). Only colours set in a
// device space or an ICC-based space of 1, 3 or 4 components are rewritten; others are refused.
// Since the replacement selects DeviceRGB, a later sc or scn that set its colour in the space
// the content had selected first selects that space again ("/CS0 cs 0 1 0 sc"). A changed page
// gets its content as one new stream; a changed form XObject keeps its object, so every page
// that draws it shows the new colour.
struct ColorEdits {
    static void apply(QPDF& document, const std::vector<ColorEdit>& edits);
};

} // namespace pelorin::engine
