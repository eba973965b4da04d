#pragma once

#include "core/model/GraphicFact.h"
#include "core/model/PDFContentItem.h"
#include "engine/ops/ListItems.h"
#include "engine/ops/TableHeaders.h"
#include "engine/ops/TableRules.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace pelorin::engine {

// The tables of a document read from the alignment of its text: cells that stand side by side
// in rows and line up in columns down the rows, whether each cell is a block of its own, a line
// of a block that holds a column, or a run of a line set apart by a gap of an em or more, or by a
// gap wider than a word space where a line of another block near it starts, or has such a run
// starting, at the same place (the left edges of a column's cells in a table set close).
//
// Per page, the pieces of text (a line's runs up to such a gap) inside the cells of a grid of
// rules (TableRules) are a table of those cells when they fill two rows and two columns or more.
// Of the other pieces, those that share a height form a row; rows of two pieces or more that
// follow one another, at most three and a half of their heights apart, form a table, whose
// columns are the stretches across the page that its pieces cover. A line whose three pieces or
// more stand evenly apart is a justified line's words, no row; a line that a list's label opens
// is a list item, which ends the rows above it. A row with text only in
// columns after the first continues the row above it (a cell's text that wraps). A line set as a
// heading ends the rows above it; it heads the rows under it when its pieces stand over two of
// their columns or more, one piece over each, and it is no numbered section title (a header row
// set larger or bolder than the cells, which is no heading of the document). Else the table's
// header cells are those its style sets apart (TableHeaders). A table that goes on at the top of
// the next page, in columns at the same places with no text read between the two parts, is one
// table; a first row there that repeats its header row is a pagination artifact. The blocks that
// no table then holds are read as rows of their own, each block one cell of all its lines: the
// blocks side by side whose middles lie within one another's height (a cell set at the top or
// the middle of a taller one) are a row, and rows at most two and a half lines apart follow one
// another, so that a table whose cells wrap onto several lines is read whole.
//
// The evidence is strong when the table has three columns or more in two rows or more, or two
// columns in three rows or more that are not two columns of the page (each column blocks of
// many lines that hold no text of the other); at least half of its cells hold text; and not every
// column reads as prose (lines of more than 30 bytes). A column whose pieces mostly open list items
// (a list's labels beside its items, or a list set in several columns) and a first column of
// numbers counting up by one (a listing's line numbers) make no table. A table of weaker evidence
// is no table, but the blocks of its rows, when there are two rows or more and they are not prose,
// stand in rows of cells, which a person should check.
class TableLayout {
public:
    struct Table {
        std::int64_t page = 0;
        // Per row, per column: the ids of the cell's text (the runs, or whole blocks), in
        // reading order; empty for an empty cell.
        std::vector<std::vector<std::vector<std::string>>> rows;
        TableHeaders headers; // which of its cells head the others
        // The rows that repeat its header row where it goes on to a new page: artifacts of
        // the pagination (ISO 14289-1 7.1, pagination artifacts).
        std::set<std::size_t> repeatedHeaders;
    };

    // What sets header cells apart from the others: the ids of text set wholly in bold, the
    // shapes painted on the pages (fills behind rows, rules between them), and the ids of text
    // set as headings (blocks, or runs of the lines a block opens with).
    struct Style {
        const std::set<std::string>& bold;
        const std::vector<GraphicFact>& graphics;
        const std::set<std::string>& headings;
    };

    // `apart`: the ids of top-level items and runs that take no part (page furniture, contents
    // pages, labels of pictures, items held together with others).
    static TableLayout find(const std::vector<PDFContentItem>& items,
                            const std::set<std::string>& apart, const ListItems& lists,
                            const Style& style);

    // The tables that hold text of the top-level item `id`, in the order found.
    std::vector<const Table*> tablesOf(const std::string& id) const;
    // A table holds the run or block `id`.
    bool holds(const std::string& id) const { return held_.contains(id); }
    // The ids of the text of `block` that its table does not hold, in reading order.
    std::vector<std::string> rest(const PDFContentItem& block) const;
    // The top-level text items that stand in rows too few or too loose to be a table.
    const std::set<std::string>& rows() const { return rows_; }

    struct Row;
    struct Piece;

private:
    // Takes the rows as a table when their evidence is strong; notes them as rows of cells else.
    void read(std::int64_t page, std::vector<const Row*> rows, const std::set<std::string>& bold);
    static bool heads(const Row& line, const std::vector<const Row*>& under);
    // Takes the blocks of the page's `pieces` that no table holds yet, each as a whole, in rows
    // of blocks side by side (a cell's text wrapped onto lines of its block, set at the top or
    // the middle of its row), and reads those rows as `read` does.
    void readBands(std::int64_t page, const std::vector<Piece>& pieces,
                   const std::set<const Piece*>& gridded, const std::set<std::string>& bold);
    // Takes the text inside the cells of a grid of rules as a table when it fills two rows and
    // two columns, and adds those pieces to `taken`.
    void readGrid(std::int64_t page, const TableRules::Grid& grid, const std::vector<Piece>& pieces,
                  std::set<const Piece*>& taken, const std::set<std::string>& bold);
    // Adds a table, its headers read from its cells' style: `shape`, the text and place of its
    // cells, row by row; `columns`, the left and right edge of each column; `pieces`, its text.
    void add(Table table, const std::vector<TableHeaders::Row>& shape,
             std::vector<std::pair<double, double>> columns,
             const std::vector<const Piece*>& pieces, const std::set<std::string>& bold);
    // Joins each table that goes on at the top of the next page to the one it continues.
    void join(const std::vector<PDFContentItem>& items, const std::set<std::string>& apart);

    // Where a table lies, to find the part of it on the next page.
    struct Extent {
        std::int64_t lastPage = 0;
        std::vector<std::pair<double, double>> columns; // the left and right edge of each
        std::vector<std::string> head;                  // the text of its first row's cells
        std::set<std::string> blocks;                   // the ids of the blocks it holds
    };

    std::vector<Table> tables_;
    std::vector<Extent> extents_;                              // of each table
    std::map<std::string, std::vector<std::size_t>> tablesOf_; // top-level item id: its tables
    std::set<std::string> held_; // ids of runs and blocks a table holds
    std::set<std::string> rows_;
    std::map<std::int64_t, std::vector<const GraphicFact*>> graphics_; // by page
};

} // namespace pelorin::engine
