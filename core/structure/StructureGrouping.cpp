#include "core/structure/StructureGrouping.h"

#include "core/base/LocalError.h"
#include "core/structure/PlanEdit.h"
#include "core/structure/PlanIndex.h"

#include <algorithm>
#include <array>
#include <string>
#include <unordered_set>
#include <utility>

namespace pelorin::StructureGrouping {
namespace {

bool isInline(const std::string& role) {
    static constexpr std::array<std::string_view, 5> inlineRoles = {"Span", "Quote", "Code",
                                                                    "Reference", "Link"};
    return std::ranges::find(inlineRoles, role) != inlineRoles.end();
}

bool isGroupingLeaf(const std::vector<StructureItem>& plan, const PlanIndex& index,
                    const StructureItem& item) {
    return item.role != "Artifact" &&
           std::ranges::all_of(index.children(item.id),
                               [&](std::size_t child) { return isInline(plan[child].role); });
}

// The first `count` candidates for `from`; fewer than `count` is refused with `shortage`.
std::vector<StructureItem> taken(const std::vector<StructureItem>& plan, std::string_view from,
                                 std::int64_t count, const char* shortage) {
    std::vector<StructureItem> found = candidates(plan, from);
    if (std::cmp_less(found.size(), count))
        throw LocalError::message(shortage);
    found.resize(static_cast<std::size_t>(count));
    return found;
}

// The plan without the taken elements, with `block` standing where `from` stood.
std::vector<StructureItem> spliced(const std::vector<StructureItem>& plan, std::string_view from,
                                   const std::vector<StructureItem>& takenItems,
                                   std::vector<StructureItem> block) {
    const auto selected = std::ranges::find(plan, from, &StructureItem::id);
    const auto p = static_cast<std::size_t>(selected - plan.begin());
    std::unordered_set<std::string_view> takenIDs;
    for (const StructureItem& item : takenItems)
        takenIDs.insert(item.id);
    std::vector<StructureItem> result;
    result.reserve(plan.size() + block.size());
    for (const StructureItem& item : plan)
        if (!takenIDs.contains(item.id))
            result.push_back(item);
    const auto at = static_cast<std::ptrdiff_t>(std::min(p, result.size()));
    result.insert(result.begin() + at, std::make_move_iterator(block.begin()),
                  std::make_move_iterator(block.end()));
    return result;
}

std::string cellScope(bool headerRow, bool headerColumn) {
    if (headerRow && headerColumn)
        return "Both";
    if (headerRow)
        return "Column";
    return headerColumn ? "Row" : "";
}

} // namespace

std::vector<StructureItem> candidates(const std::vector<StructureItem>& plan,
                                      std::string_view from) {
    const PlanIndex index(plan);
    const auto at = index.position(from);
    if (!at)
        return {};
    std::vector<StructureItem> found;
    const auto& siblings = index.children(plan[*at].parent);
    for (auto sibling = std::ranges::lower_bound(siblings, *at);
         sibling != siblings.end() && isGroupingLeaf(plan, index, plan[*sibling]); ++sibling)
        found.push_back(plan[*sibling]);
    return found;
}

std::vector<StructureItem> table(const std::vector<StructureItem>& plan, std::string_view from,
                                 std::int64_t rows, std::int64_t columns, std::int64_t headerRows,
                                 std::int64_t headerColumns) {
    // Each bound is checked before the product, so rows × columns cannot overflow.
    if (rows < 1 || rows > 100 || columns < 1 || columns > 100 || headerRows < 0 ||
        headerRows > rows || headerColumns < 0 || headerColumns > columns || rows * columns > 1'000)
        throw LocalError::message(
            "Choose a table of at most 1,000 cells with valid header rows and columns.");
    const std::vector<StructureItem> cells =
        taken(plan, from, rows * columns,
              "Choose enough consecutive leaf elements in the same parent, in row order. Each "
              "selected element becomes one cell.");

    std::vector<StructureItem> block{PlanEdit::newElement("Table", cells.front().parent)};
    const std::string tableID = block.front().id;
    for (std::int64_t r = 0; r < rows; ++r) {
        const std::string rowID = block.emplace_back(PlanEdit::newElement("TR", tableID)).id;
        for (std::int64_t c = 0; c < columns; ++c) {
            StructureItem& cell =
                block.emplace_back(cells.at(static_cast<std::size_t>(r * columns + c)));
            const bool headerRow = r < headerRows;
            const bool headerColumn = c < headerColumns;
            cell.role = headerRow || headerColumn ? "TH" : "TD";
            cell.parent = rowID;
            cell.scope = cellScope(headerRow, headerColumn);
            cell.rowSpan = cell.colSpan = 1;
        }
    }
    return spliced(plan, from, cells, std::move(block));
}

std::vector<StructureItem> list(const std::vector<StructureItem>& plan, std::string_view from,
                                std::int64_t count) {
    if (count < 1 || count > 1'000)
        throw LocalError::message("Choose between 1 and 1,000 list items.");
    const std::vector<StructureItem> items = taken(
        plan, from, count, "Choose consecutive leaf elements in the same parent for this list.");

    std::vector<StructureItem> block{PlanEdit::newElement("L", items.front().parent)};
    const std::string listID = block.front().id;
    for (const StructureItem& item : items) {
        const std::string itemID = block.emplace_back(PlanEdit::newElement("LI", listID)).id;
        const std::string bodyID = block.emplace_back(PlanEdit::newElement("LBody", itemID)).id;
        block.emplace_back(item).parent = bodyID;
    }
    return spliced(plan, from, items, std::move(block));
}

} // namespace pelorin::StructureGrouping
