#pragma once

#include "core/pdf/ContentTokenizer.h"

#include <string>
#include <vector>

namespace pelorin::engine {

// The fill and stroke colour spaces of a content stream as its operators select them, through
// q and Q. A space is kept as the content names it: the name operand of cs or CS ("/CS0",
// "/DeviceRGB", as qpdf's getName() gives it), or the device space that g, rg or k (and their
// stroke forms) select. A colour instruction that a repair rewrote into DeviceRGB leaves its side
// "displaced": the space the content selected is no longer current, and the next sc or scn of that
// side must select it again before it sets a colour.
class ColorSpaceState {
public:
    // `initial` is the space both sides start in: "/DeviceGray" for a page, empty (unknown) for
    // a form XObject, which inherits the state of whatever draws it.
    explicit ColorSpaceState(std::string initial);

    // The space that the colour operator `op` sets its colour in (for cs and CS: the one it
    // selects), before `op` runs; empty when it is not known.
    std::string spaceOf(const ParsedOperator& op) const;

    // Follows `op` as the content has it.
    void follow(const ParsedOperator& op);

    // Marks the side of colour operator `op` as displaced after `op` was rewritten into DeviceRGB.
    void displace(const ParsedOperator& op);

    // For an sc, scn, SC or SCN on a displaced side: the space it must select again (the side is
    // then no longer displaced); empty otherwise. Throws LocalError `unsafe` when that space is
    // not known.
    std::string reselect(const ParsedOperator& op, const std::string& unsafe);

    static bool strokes(const std::string& op);

private:
    struct Side {
        std::string space;
        bool displaced = false;
    };
    struct Level {
        Side fill;
        Side stroke;
    };
    Side& sideOf(const std::string& op);
    const Side& sideOf(const std::string& op) const;

    std::vector<Level> levels_;
};

} // namespace pelorin::engine
