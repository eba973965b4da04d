#pragma once

#include "core/model/PDFContentItem.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace pelorin::engine {

// The tables of a document read from the alignment of its text: cells that stand side by side
// in rows and line up in columns down the rows, whether each cell is a block of its own, a line
// of a block that holds a column, or a run of a line set apart by a gap of an em or more.
//
// Per page, the pieces of text (a line's runs up to such a gap) that share a height form a row;
// rows of two pieces or more that follow one another, at most two and a half of their heights
// apart, form a table, whose columns are the stretches across the page that its pieces cover. A
// row with text only in columns after the first continues the row above it (a cell's text that
// wraps). The first row holds the header cells.
//
// The evidence is strong when the table has three columns or more in two rows or more, or two
// columns in three rows or more that are not two columns of the page (each column one block of
// many lines); at least half of its cells hold text; and not every column reads as prose (lines
// of more than 30 bytes). Columns of list labels alone and a first column of numbers counting
// up by one (a listing's line numbers) make no table. A table of weaker evidence is no table, but
// the blocks of its rows, when there are two rows or more and they are not prose, stand in rows of
// cells, which a person should check.
class TableLayout {
public:
    struct Table {
        std::int64_t page = 0;
        // Per row, per column: the ids of the cell's text (the runs, or whole blocks), in
        // reading order; empty for an empty cell.
        std::vector<std::vector<std::vector<std::string>>> rows;
    };

    // `apart`: the ids of top-level items and runs that take no part (page furniture, contents
    // pages, labels of pictures, items held together with others, headings).
    static TableLayout find(const std::vector<PDFContentItem>& items,
                            const std::set<std::string>& apart);

    // The tables that hold text of the top-level item `id`, in the order found.
    std::vector<const Table*> tablesOf(const std::string& id) const;
    // The ids of the text of `block` that its table does not hold, in reading order.
    std::vector<std::string> rest(const PDFContentItem& block) const;
    // The top-level text items that stand in rows too few or too loose to be a table.
    const std::set<std::string>& rows() const { return rows_; }

    struct Row;

private:
    // Takes the rows as a table when their evidence is strong; notes them as rows of cells else.
    void read(std::int64_t page, const std::vector<const Row*>& rows);

    std::vector<Table> tables_;
    std::map<std::string, std::vector<std::size_t>> tablesOf_; // top-level item id: its tables
    std::set<std::string> held_; // ids of runs and blocks a table holds
    std::set<std::string> rows_;
};

} // namespace pelorin::engine
