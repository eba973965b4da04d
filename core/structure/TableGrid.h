#pragma once

#include "core/model/StructureItem.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace pelorin {

class PlanIndex;

// The rectangular view of one table of a structure plan: which cell covers which row and column,
// with spans resolved. A grid is computed from a plan and never stored; building one refuses any
// table that is not a regular grid with a sentence that names what to repair first. The editing
// operations change a table through its grid and return a new plan whose tables they touched
// build as grids again.
//
// Spans and positions come from the engine and from stored projects unchecked, so every bound is
// compared without adding to an untrusted value: a span of 2^62 is refused, never overflowed.
class TableGrid {
public:
    // A grid has 1 to 100 rows of at most 100 column slots each.
    static constexpr std::size_t maximumRows = 100;
    static constexpr std::int64_t slotsPerRow = 100;

    struct Cell {
        StructureItem item;      // a copy of the cell element (role "TH" or "TD")
        std::int64_t row = 0;    // top row covered, from 0
        std::int64_t column = 0; // leftmost column covered, from 0
        std::int64_t rows = 1;
        std::int64_t columns = 1;

        const std::string& id() const { return item.id; }
    };

    // Builds the grid of the table element `tableID`; throws `LocalError` with one grid text.
    TableGrid(const std::vector<StructureItem>& plan, std::string_view tableID);
    // The same with an index of `plan` the caller already holds, so that a large plan is indexed
    // once per edit.
    TableGrid(const std::vector<StructureItem>& plan, const PlanIndex& index,
              std::string_view tableID);

    const std::string& tableID() const { return tableID_; }
    const std::vector<std::string>& rowIDs() const { return rowIDs_; } // top to bottom, 1 to 100
    const std::vector<Cell>& cells() const { return cells_; }          // row order, then plan order
    std::int64_t columns() const { return columns_; }                  // 1 to 100
    // Per row, `columns` entries: the id of the cell covering that row and column.
    const std::vector<std::vector<std::string>>& slots() const { return slots_; }

    // Merges a complete rectangle of cells of one row group into one new cell; the former cells
    // become its P (or Div) parts and header references follow the merged cell.
    static std::vector<StructureItem> merge(const std::vector<StructureItem>& plan,
                                            std::string_view tableID,
                                            const std::set<std::string>& selected);
    // Splits a merged draft cell of one row back into one cell per column from its parts.
    static std::vector<StructureItem> split(const std::vector<StructureItem>& plan,
                                            std::string_view tableID, std::string_view cellID,
                                            const std::unordered_set<std::string>& existingIDs);
    // Gives every data cell the scoped header cells that reach it, in grid order.
    static std::vector<StructureItem> associateHeaders(const std::vector<StructureItem>& plan,
                                                       std::string_view tableID);
    // Appends the next sibling table, of the same width and with direct rows, as a body section.
    static std::vector<StructureItem> join(const std::vector<StructureItem>& plan,
                                           std::string_view first, std::string_view second);
    // Turns the last body section of a joined table back into the next sibling table.
    static std::vector<StructureItem> separateLastSection(const std::vector<StructureItem>& plan,
                                                          std::string_view tableID);

private:
    // Ids of every element below `id` (not itself), following parents through the index's child
    // map of `plan`.
    static std::unordered_set<std::string> descendants(std::string_view id,
                                                       const std::vector<StructureItem>& plan,
                                                       const PlanIndex& index);

    std::string tableID_;
    std::vector<std::string> rowIDs_;
    std::vector<Cell> cells_;
    std::int64_t columns_ = 0;
    std::vector<std::vector<std::string>> slots_;
};

} // namespace pelorin
