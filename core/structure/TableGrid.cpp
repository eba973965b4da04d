/*
 * Turns one table of a plan into a matrix of slots, each holding the id of the cell that covers
 * it. The constructor gathers the rows, then walks them top to bottom and hands each cell to
 * placeCell, which reads and fills the shared slot matrix so that row spans from above block the
 * columns below. Only once every cell is placed is the width known, so trimming and the search for
 * gaps come last. Any irregular table ends in a refusal before a grid exists. The descendant walk
 * at the end does not use the grid, only a plan and its index.
 */
#include "core/structure/TableGrid.h"

#include "core/structure/PlanEdit.h"
#include "core/structure/PlanIndex.h"

#include <algorithm>
#include <cstddef>

namespace pelorin {
namespace {

using PlanEdit::refuse;

// Lower than the 100 x 100 slots a grid may have, so a table of 100 rows can average at most 10
// cells a row unless spans cover the rest.
constexpr std::size_t maximumCells = 1'000;

bool isRowGroup(const std::string& role) {
    return role == "THead" || role == "TBody" || role == "TFoot";
}

// The table's rows in grid order: its direct rows and the rows of its row groups, as they stand.
std::vector<const StructureItem*> collectRows(const std::vector<StructureItem>& plan,
                                              const PlanIndex& index, const StructureItem& table) {
    // The pointers refer to elements of the caller's plan, so they hold only while that plan is
    // neither changed nor destroyed.
    std::vector<const StructureItem*> rows;
    for (const std::size_t child : index.children(table.id)) {
        const StructureItem& item = plan[child];
        if (item.role == "TR") {
            rows.push_back(&item);
        } else if (isRowGroup(item.role)) {
            // Groups are opened one level deep: a row group inside another is refused here like
            // any other non-row.
            for (const std::size_t groupChild : index.children(item.id)) {
                if (plan[groupChild].role != "TR")
                    refuse("A table row group contains a non-row element. Repair its hierarchy "
                           "first.");
                rows.push_back(&plan[groupChild]);
            }
        } else {
            refuse("A table contains an element outside its rows. Move captions outside the table "
                   "before opening the grid.");
        }
    }
    return rows;
}

using Slots = std::vector<std::vector<std::string>>;

// Places a cell of row r at the first free column from `next` and fills the slots it covers.
// Spans come unchecked from the engine and from stored projects, so each bound is compared by
// subtraction from a small known value, never by adding to the span.
TableGrid::Cell placeCell(const StructureItem& item, std::int64_t r, std::int64_t next,
                          const std::vector<const StructureItem*>& rows, Slots& slots) {
    const std::vector<std::string>& rowSlots = slots.at(static_cast<std::size_t>(r));
    // A rowSpan of 2 in row 0, column 0 leaves slot (1, 0) taken, so the first cell of row 1 moves
    // on to column 1. In a full row i stops at 100, and the width check below then refuses even a
    // span of 1.
    std::int64_t i = next;
    while (i < TableGrid::slotsPerRow && !rowSlots.at(static_cast<std::size_t>(i)).empty())
        ++i;
    // A missing span counts as 1; a stored 0 or negative span is kept and refused below.
    const std::int64_t n = item.rowSpan.value_or(1);
    const std::int64_t m = item.colSpan.value_or(1);
    const auto rowCount = static_cast<std::int64_t>(rows.size());
    // r < rowCount and i <= 100, so neither subtraction can overflow.
    if (n < 1 || m < 1 || n > rowCount - r || m > TableGrid::slotsPerRow - i)
        refuse("A cell span extends beyond the grid. Correct the span in the structure "
               "inspector.");
    const StructureItem& row = *rows.at(static_cast<std::size_t>(r));
    for (std::int64_t l = r + 1; l < r + n; ++l)
        if (rows.at(static_cast<std::size_t>(l))->parent != row.parent)
            refuse("A cell cannot span separate table row groups. Keep the span within its "
                   "header, body or footer group.");
    // Only the starting slot is known to be free. If a cell above reaches down into column 1, a
    // cell starting at column 0 with colSpan 2 meets it here.
    for (std::int64_t l = r; l < r + n; ++l)
        for (std::int64_t k = i; k < i + m; ++k) {
            std::string& slot =
                slots.at(static_cast<std::size_t>(l)).at(static_cast<std::size_t>(k));
            if (!slot.empty())
                refuse("Table cells overlap. Correct their spans before editing the grid.");
            slot = item.id;
        }
    return TableGrid::Cell{item, r, i, n, m};
}

} // namespace

// The temporary index lives until the delegated constructor returns, which is enough because the
// grid keeps copies of ids and items and no reference to the index or plan.
TableGrid::TableGrid(const std::vector<StructureItem>& plan, std::string_view tableID)
    : TableGrid(plan, PlanIndex(plan), tableID) {}

TableGrid::TableGrid(const std::vector<StructureItem>& plan, const PlanIndex& index,
                     std::string_view tableID)
    : tableID_(tableID) {
    const StructureItem* table = index.find(tableID);
    if (!table || table->role != "Table")
        refuse("Select a table to open its grid.");
    const std::vector<const StructureItem*> rows = collectRows(plan, index, *table);
    if (rows.empty() || rows.size() > maximumRows)
        refuse("The grid supports tables with 1 to 100 rows.");

    const auto rowCount = static_cast<std::int64_t>(rows.size());
    // Every row starts at the full 100 slots because the final width depends on spans that are
    // still to be read.
    Slots slots(rows.size(), std::vector<std::string>(slotsPerRow));
    for (std::int64_t r = 0; r < rowCount; ++r) {
        const StructureItem& row = *rows.at(static_cast<std::size_t>(r));
        std::int64_t next = 0;
        for (const std::size_t child : index.children(row.id)) {
            const StructureItem& item = plan[child];
            if (item.role != "TH" && item.role != "TD")
                refuse("Each row must contain only header or data cells.");
            // This reference is valid only until the next emplace_back, which may move the cells;
            // it is used just to advance the position and width.
            const Cell& cell = cells_.emplace_back(placeCell(item, r, next, rows, slots));
            next = cell.column + cell.columns;
            columns_ = std::max(columns_, next);
        }
    }

    constexpr const char* gaps =
        "The declared rows and spans leave gaps in the grid. Repair the missing cells or spans "
        "first.";
    // The width stays 0 when no row has a cell.
    if (columns_ < 1 || cells_.size() > maximumCells)
        refuse(gaps);
    for (std::vector<std::string>& rowSlots : slots) {
        // With rows of 3 and 2 single cells the width is 3, and slot 2 of the shorter row is still
        // empty, which refuses the table.
        rowSlots.resize(static_cast<std::size_t>(columns_));
        if (std::ranges::any_of(rowSlots, &std::string::empty))
            refuse(gaps);
    }
    for (const StructureItem* row : rows)
        rowIDs_.push_back(row->id);
    slots_ = std::move(slots);
}

std::unordered_set<std::string> TableGrid::descendants(std::string_view id,
                                                       const std::vector<StructureItem>& plan,
                                                       const PlanIndex& index) {
    std::unordered_set<std::string> below;
    std::vector<std::string> stack{std::string(id)};
    while (!stack.empty()) {
        // The id is moved out before pop_back destroys its string.
        const std::string current = std::move(stack.back());
        stack.pop_back();
        // Only ids seen for the first time are pushed, so a loop in the parent links still ends.
        for (const std::size_t child : index.children(current))
            if (below.insert(plan[child].id).second)
                stack.push_back(plan[child].id);
    }
    return below;
}

} // namespace pelorin
