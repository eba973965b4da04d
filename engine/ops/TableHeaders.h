#pragma once

#include "core/model/GraphicFact.h"

#include <set>
#include <string>
#include <vector>

namespace pelorin::engine {

// Which cells of a table found by its layout head the others, read from how they are set apart
// (WCAG 2 technique H63: a header cell is one that is marked as such, so a cell is a header only
// where the page shows it is one).
//
// The first row heads its columns when it is styled apart from the rows under it: its cells all
// in bold where some cell under it is not; a fill behind it of a colour behind no other row (a
// header band, not the stripes of alternate rows); a rule under it where most rows have none
// between them; or its text unlike a column under it (a word above numbers). The first column
// heads its rows when its cells under the header row are all in bold where some other cell is
// not. A table with neither has data cells only.
struct TableHeaders {
    struct Cell {
        std::vector<std::string> ids; // its text, empty for an empty cell
        std::string text;
        double x0 = 0;
        double y0 = 0;
        double x1 = 0;
        double y1 = 0;
    };
    using Row = std::vector<Cell>; // one per column

    bool row = false;    // the first row's cells head their columns
    bool column = false; // the first cell of each row heads its row

    // `bold`: the ids of text set wholly in bold; `graphics`: the shapes painted on the table's
    // page.
    static TableHeaders of(const std::vector<Row>& rows, const std::set<std::string>& bold,
                           const std::vector<const GraphicFact*>& graphics);
};

} // namespace pelorin::engine
