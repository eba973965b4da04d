/*
 * Reshapes tables by computing a grid from the given plan, checking the request against it, and
 * editing a copy, so the caller's plan stays as it was even when an edit is refused. Positions and
 * child lists come from an index of the original plan and fit the copy only until elements are
 * inserted or removed. Merge and split change cells within rows, join and separateLastSection
 * change which table owns a section, and associateHeaders rewrites header lists alone. Edits that
 * change the hierarchy finish by building the affected grids again, which throws if the result is
 * irregular.
 */
#include "core/structure/PlanEdit.h"
#include "core/structure/PlanIndex.h"
#include "core/structure/TableGrid.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <optional>
#include <utility>

namespace pelorin {
namespace {

using PlanEdit::refuse;

// A missing text and an empty one count as the same: nothing set.
bool nonEmpty(const std::optional<std::string>& text) {
    return text && !text->empty();
}

// The row group of a cell: the parent of its row (the table itself for a direct row).
std::optional<std::string> rowGroupOf(const TableGrid::Cell& cell, const PlanIndex& index) {
    const StructureItem* row = cell.item.parent ? index.find(*cell.item.parent) : nullptr;
    return row ? row->parent : std::nullopt;
}

// Cells without a scope have no say: Row, none and Row give Row, while Row and Column give Both.
std::string mergedScope(const std::vector<const TableGrid::Cell*>& cells) {
    std::set<std::string> scopes;
    for (const TableGrid::Cell* cell : cells)
        if (nonEmpty(cell->item.scope))
            scopes.insert(*cell->item.scope);
    if (scopes.empty())
        return "";
    return scopes.size() == 1 ? *scopes.begin() : "Both";
}

// References to selected cells are dropped, since those cells become parts of the merged cell and
// it would otherwise name its own contents as headers.
std::vector<std::string> mergedHeaders(const std::vector<const TableGrid::Cell*>& cells,
                                       const std::set<std::string>& selected) {
    std::vector<std::string> headers;
    for (const TableGrid::Cell* cell : cells)
        if (cell->item.headers)
            for (const std::string& header : *cell->item.headers)
                if (!selected.contains(header))
                    headers.push_back(header);
    return PlanEdit::cleanedHeaders(std::move(headers));
}

// Replaces every header id in `replaced` by `replacements`, then cleans the list up.
void replaceHeaders(StructureItem& item, const std::set<std::string>& replaced,
                    const std::vector<std::string>& replacements) {
    if (!item.headers)
        return;
    // Replacements take the place of the old id, so the order of the other headers survives. If a
    // and b are both replaced by m, the list a, b reads m, m until cleanedHeaders gets it.
    std::vector<std::string> headers;
    for (const std::string& header : *item.headers) {
        if (replaced.contains(header))
            headers.insert(headers.end(), replacements.begin(), replacements.end());
        else
            headers.push_back(header);
    }
    item.headers = PlanEdit::cleanedHeaders(std::move(headers));
}

// True when the ranges [a, a + aLength) and [b, b + bLength) share a position.
bool overlaps(std::int64_t a, std::int64_t aLength, std::int64_t b, std::int64_t bLength) {
    // Ranges that merely touch do not count: for [0, 2) and [2, 3) the test is 2 < 2. The sums
    // stay small because the values come from a built grid.
    return std::max(a, b) < std::min(a + aLength, b + bLength);
}

// Decides whether a header cell reaches a data cell. A header in a THead can reach other row
// groups; any other header stays within its own group. Row scope then needs a shared row and
// Column scope a shared column, on either side of the header. The header must have a scope, as it
// is dereferenced without a check; associateHeaders filters for that.
bool applies(const TableGrid::Cell& header, const TableGrid::Cell& data, const PlanIndex& index) {
    const auto headerGroup = rowGroupOf(header, index);
    const StructureItem* group = headerGroup ? index.find(*headerGroup) : nullptr;
    if (headerGroup != rowGroupOf(data, index) && !(group && group->role == "THead"))
        return false;
    const std::string& scope = *header.item.scope;
    return ((scope == "Row" || scope == "Both") &&
            overlaps(header.row, header.rows, data.row, data.rows)) ||
           ((scope == "Column" || scope == "Both") &&
            overlaps(header.column, header.columns, data.column, data.columns));
}

// The last check of every reshaping edit: its result must still build as a grid.
void requireGrid(const std::vector<StructureItem>& plan, const PlanIndex& index,
                 std::string_view tableID) {
    [[maybe_unused]] const TableGrid grid(plan, index, tableID);
}

// Indexes the plan afresh, for edits whose result no longer matches the index they started with.
void requireGrid(const std::vector<StructureItem>& plan, std::string_view tableID) {
    requireGrid(plan, PlanIndex(plan), tableID);
}

// `at` may equal the plan's size, which appends; anything larger is out of range. Positions from
// `at` onwards in an older index are off by one afterwards.
std::vector<StructureItem> inserted(std::vector<StructureItem> plan, std::size_t at,
                                    StructureItem item) {
    plan.insert(plan.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
    return plan;
}

} // namespace

std::vector<StructureItem> TableGrid::merge(const std::vector<StructureItem>& plan,
                                            std::string_view tableID,
                                            const std::set<std::string>& selected) {
    const PlanIndex index(plan);
    const TableGrid grid(plan, index, tableID);
    // The pointers lead into the grid's own cells, so the grid has to outlive them. They follow
    // grid order, which also sets the order in which header lists are joined.
    std::vector<const Cell*> chosen;
    for (const Cell& cell : grid.cells_)
        if (selected.contains(cell.id()))
            chosen.push_back(&cell);
    // Fewer chosen cells than selected ids means that some id is not a cell of this table.
    if (chosen.size() < 2 || chosen.size() < selected.size())
        refuse("Select two or more cells in this table.");

    std::set<std::string> groups;
    // Each bound starts at the far end so that the first cell replaces it. Bottom and right are
    // exclusive: cells at (0, 1) and (1, 1) give rows 0 to 2 and columns 1 to 2.
    std::int64_t top = slotsPerRow, left = slotsPerRow, bottom = 0, right = 0;
    for (const Cell* cell : chosen) {
        if (const auto group = rowGroupOf(*cell, index))
            groups.insert(*group);
        top = std::min(top, cell->row);
        left = std::min(left, cell->column);
        bottom = std::max(bottom, cell->row + cell->rows);
        right = std::max(right, cell->column + cell->columns);
    }
    if (groups.size() != 1)
        refuse("Merge cells within one table row group. Page sections retain their own rows.");
    // Every slot of the bounding box must belong to a selected cell. Choosing only (0, 0) and (1,
    // 1) gives a 2 x 2 box whose slot (0, 1) belongs to another cell, so it is refused. This also
    // catches a selected cell whose span makes the box larger than the rest of the selection.
    for (std::int64_t row = top; row < bottom; ++row)
        for (std::int64_t column = left; column < right; ++column)
            if (!selected.contains(grid.slots_.at(static_cast<std::size_t>(row))
                                       .at(static_cast<std::size_t>(column))))
                refuse("Select a complete rectangle of cells. A merge cannot cross unselected "
                       "cells.");

    // A single header cell among the selection makes the whole merged cell a header.
    const bool header =
        std::ranges::any_of(chosen, [](const Cell* cell) { return cell->item.role == "TH"; });
    StructureItem merged =
        PlanEdit::newElement(header ? "TH" : "TD", grid.rowIDs_.at(static_cast<std::size_t>(top)));
    // The exclusive bounds give the spans directly: rows 1 to 3 become a rowSpan of 2.
    merged.rowSpan = bottom - top;
    merged.colSpan = right - left;
    merged.scope = header ? mergedScope(chosen) : "";
    merged.headers = mergedHeaders(chosen, selected);

    std::vector<StructureItem> result = plan;
    // The loop covers the whole plan, because elements outside this table may also name a merged
    // cell in their header lists. The new cell is not in the copy yet and had its list prepared
    // above.
    for (StructureItem& item : result) {
        if (!selected.contains(item.id)) {
            replaceHeaders(item, selected, {merged.id});
            continue;
        }
        // The former cell keeps its id and its children and moves below the merged cell. Its
        // scope, spans and headers are cleared because they describe a table cell, which it no
        // longer is.
        item.parent = merged.id;
        // The index of the original plan still answers this correctly, as moving a cell does not
        // change what lies below it.
        item.role = index.hasChildren(item.id) ? "Div" : "P";
        item.scope.reset();
        item.rowSpan.reset();
        item.colSpan.reset();
        item.headers.reset();
    }
    // The new cell goes in just before the former top-left cell, because plan order decides the
    // column of a cell within its row. Appended at the end, it would be placed after the cells to
    // its right. No element has been added or removed yet, so the original position is still
    // valid.
    const std::string& topLeft =
        grid.slots_.at(static_cast<std::size_t>(top)).at(static_cast<std::size_t>(left));
    const std::size_t at = index.position(topLeft).value_or(result.size());
    result = inserted(std::move(result), at, std::move(merged));
    requireGrid(result, tableID);
    return result;
}

std::vector<StructureItem> TableGrid::split(const std::vector<StructureItem>& plan,
                                            std::string_view tableID, std::string_view cellID,
                                            const std::unordered_set<std::string>& existingIDs) {
    const PlanIndex index(plan);
    const TableGrid grid(plan, index, tableID);
    const auto cell = std::ranges::find(grid.cells_, cellID, &Cell::id);
    // The end test has to come first, since the other conditions dereference the iterator. Text
    // alternatives block the split because they belong to the cell as a whole, and that element
    // disappears.
    if (cell == grid.cells_.end() || cell->rows != 1 || cell->columns < 2 ||
        existingIDs.contains(cell->id()) || nonEmpty(cell->item.alt) ||
        nonEmpty(cell->item.actualText))
        refuse("Split a combined draft cell spanning one row. Existing direct content or text "
               "alternatives need an explicit structure edit.");

    const auto& parts = index.children(cell->id());
    // Each part becomes one column, so a cell with colSpan 3 needs exactly three P or Div
    // children. Content held by the cell itself would have no column to go to. cmp_not_equal
    // compares the unsigned count with the signed span by value.
    if (!cell->item.content.empty() || std::cmp_not_equal(parts.size(), cell->columns) ||
        std::ranges::any_of(parts, [&](std::size_t part) {
            return plan[part].role != "P" && plan[part].role != "Div";
        }))
        refuse("This cell needs one retained content group for each column before it can be "
               "split.");

    std::vector<std::string> partIDs;
    for (const std::size_t part : parts)
        partIDs.push_back(plan[part].id);
    std::vector<StructureItem> result;
    result.reserve(plan.size());
    for (const StructureItem& original : plan) {
        // Leaving the cell out is safe for the hierarchy because all its direct children are given
        // its row as parent below.
        if (original.id == cell->id())
            continue;
        StructureItem& item = result.emplace_back(original);
        // A part takes over the row, role, scope and headers of the cell and covers one slot. It
        // keeps its id, so whatever lies beneath it needs no change.
        if (item.parent == cell->id()) {
            item.parent = cell->item.parent;
            item.role = cell->item.role;
            item.scope = cell->item.scope;
            item.headers = cell->item.headers;
            item.rowSpan = item.colSpan = 1;
        } else if (item.headers &&
                   std::ranges::find(*item.headers, cell->id()) != item.headers->end()) {
            replaceHeaders(item, {cell->id()}, partIDs);
        }
    }
    requireGrid(result, tableID);
    return result;
}

std::vector<StructureItem> TableGrid::associateHeaders(const std::vector<StructureItem>& plan,
                                                       std::string_view tableID) {
    const PlanIndex index(plan);
    const TableGrid grid(plan, index, tableID);
    std::vector<const Cell*> headers;
    // Header cells without a scope give no direction to reach in, so they are passed over.
    for (const Cell& cell : grid.cells_)
        if (cell.item.role == "TH" && nonEmpty(cell.item.scope))
            headers.push_back(&cell);
    if (headers.empty())
        refuse("Assign Row, Column or Both scope to the header cells first.");

    std::vector<StructureItem> result = plan;
    // Each TD list is replaced, not extended, and becomes empty when no header reaches the cell.
    // Lists of TH cells stay as they are.
    for (const Cell& cell : grid.cells_) {
        if (cell.item.role != "TD")
            continue;
        std::vector<std::string> reaching;
        for (const Cell* header : headers)
            if (applies(*header, cell, index))
                reaching.push_back(header->id());
        // The copy has the same order as the plan, so the index positions apply. Only header lists
        // change, which play no part in the layout, so the grid need not be built again.
        if (const auto at = index.position(cell.id()))
            result[*at].headers = std::move(reaching);
    }
    return result;
}

std::vector<StructureItem> TableGrid::join(const std::vector<StructureItem>& plan,
                                           std::string_view first, std::string_view second) {
    const PlanIndex index(plan);
    // Building both grids first proves that both ids name regular tables before anything is
    // compared.
    const TableGrid firstGrid(plan, index, first);
    const TableGrid secondGrid(plan, index, second);
    const auto firstAt = index.position(first);
    const auto secondAt = index.position(second);
    // Tables of 60 and 41 rows make 101 and are refused. The position tests stand before the
    // dereferences of the same positions and must stay there.
    if (firstGrid.columns_ != secondGrid.columns_ ||
        firstGrid.rowIDs_.size() + secondGrid.rowIDs_.size() > maximumRows || !firstAt ||
        !secondAt || plan[*firstAt].parent != plan[*secondAt].parent || first == second)
        refuse("Join tables with the same column count and parent, within the 100-row grid "
               "limit.");

    // Siblings are listed by ascending plan position, which upper_bound depends on; it yields the
    // first sibling after the first table.
    const auto& siblings = index.children(plan[*firstAt].parent);
    const auto next = std::ranges::upper_bound(siblings, *firstAt);
    // The second table turns into a TBody, and a row group may hold only TR children, so a table
    // with groups of its own cannot be joined.
    const auto& secondChildren = index.children(std::string(second));
    if (next == siblings.end() || plan[*next].id != second ||
        std::ranges::any_of(secondChildren,
                            [&](std::size_t child) { return plan[child].role != "TR"; }))
        refuse("Join the next consecutive table with direct rows. Arrange its row groups in the "
               "structure workspace first.");

    const StructureItem body = PlanEdit::newElement("TBody", std::string(first));
    bool directRows = false;
    std::vector<StructureItem> result = plan;
    // Direct rows of the first table move into a new section of their own. If it has none, the
    // prepared body is never inserted.
    for (StructureItem& item : result)
        if (item.parent == first && item.role == "TR") {
            item.parent = body.id;
            directRows = true;
        }
    // The second table keeps its id and only changes role and parent, so its rows stay attached
    // without being touched.
    result[*secondAt].role = "TBody";
    result[*secondAt].parent = std::string(first);
    // This insertion must follow the writes through secondAt, because it shifts every later
    // position by one. Right after the first table, the new body also comes before the appended
    // section.
    if (directRows)
        result = inserted(std::move(result), *firstAt + 1, body);
    requireGrid(result, first);
    return result;
}

std::vector<StructureItem> TableGrid::separateLastSection(const std::vector<StructureItem>& plan,
                                                          std::string_view tableID) {
    const PlanIndex index(plan);
    const StructureItem* table = index.find(tableID);
    const auto& children = index.children(std::string(tableID));
    // No grid is built up front here; the two checks at the end establish that both tables are
    // regular.
    std::vector<std::size_t> sections;
    std::ranges::copy_if(children, std::back_inserter(sections),
                         [&](std::size_t child) { return plan[child].role == "TBody"; });
    // At least two sections are needed so that the old table keeps one, and the last TBody must
    // also be the last child, so nothing in the table follows the part taken out.
    if (!table || sections.size() < 2 || children.back() != sections.back())
        refuse("This table has no later section to separate.");

    const std::string sectionID = plan[sections.back()].id;
    std::vector<StructureItem> result = plan;
    // The section becomes a table beside the old one, and its rows follow because they refer to
    // its unchanged id.
    for (StructureItem& item : result)
        if (item.id == sectionID) {
            item.role = "Table";
            item.parent = table->parent;
        }
    // Only header lists change below, so one index of the result serves to its last check.
    const PlanIndex resultIndex(result);
    // Both sets are taken after the move, so the section and its contents no longer count as below
    // the old table.
    const auto newBelow = descendants(sectionID, result, resultIndex);
    const auto oldBelow = descendants(tableID, result, resultIndex);
    for (StructureItem& item : result) {
        const auto* below = newBelow.contains(item.id)   ? &newBelow
                            : oldBelow.contains(item.id) ? &oldBelow
                                                         : nullptr;
        if (!item.headers || !below)
            continue;
        // Header references may not cross between the two tables: a cell of the separated section
        // that named a cell in the old THead loses that entry. Elements below neither table keep
        // their lists.
        std::erase_if(*item.headers,
                      [&](const std::string& header) { return !below->contains(header); });
    }
    requireGrid(result, resultIndex, tableID);
    requireGrid(result, resultIndex, sectionID);
    return result;
}

} // namespace pelorin
