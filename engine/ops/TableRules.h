#pragma once

#include "core/model/GraphicFact.h"

#include <vector>

namespace pelorin::engine {

// The grids of rules drawn on a page, as a table's cell borders are: horizontal and vertical
// rules (thin lines, or thin filled bars) and the edges of stroked boxes, joined where they run
// on in one line, and taken together where they cross. A grid of at least two rows and two
// columns bounds the cells of a table, whatever the alignment of the text inside them.
//
// Rules that lie within two points of one another are one rule (a double border), and so are the
// edges of the grid that lie so close; a page with more than `mostRules` of them draws a picture,
// not tables, and has none.
struct TableRules {
    struct Grid {
        std::vector<double>
            columns;              // the left edge of each column, then the right edge of the last
        std::vector<double> rows; // the top edge of each row, then the bottom edge of the last
    };

    static constexpr std::size_t mostRules = 4000;

    // The grids of the shapes painted on one page, top to bottom.
    static std::vector<Grid> find(const std::vector<const GraphicFact*>& graphics);
};

} // namespace pelorin::engine
