#pragma once

// Small table plans for the table workspace tests, each with an inspection that holds every
// element of the plan as an existing tag, so that the plan and its table edits validate.

#include "core/model/PDFInspection.h"
#include "core/model/StructureItem.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace pelorin::test {

using TablePlan = std::vector<StructureItem>;

inline StructureItem planElement(const std::string& id, const std::string& role,
                                 std::optional<std::string> parent = std::nullopt) {
    return StructureItem::make(id, role, std::move(parent), {});
}

// A table "T" below "Doc": one TR per row ("R0", "R1", ...) holding a TD for each given id.
inline TablePlan tableOfRows(const std::vector<std::vector<std::string>>& rows) {
    TablePlan plan{planElement("Doc", "Document"), planElement("T", "Table", "Doc")};
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::string row = "R" + std::to_string(r);
        plan.push_back(planElement(row, "TR", "T"));
        for (const std::string& cell : rows[r])
            plan.push_back(planElement(cell, "TD", row));
    }
    return plan;
}

// The first element with `id`; throws when there is none, which fails the test.
template <class P> auto& elementOf(P& plan, const std::string& id) {
    const auto found = std::ranges::find(plan, id, &StructureItem::id);
    if (found == plan.end())
        throw std::logic_error("no element " + id);
    return *found;
}

inline void removeElement(TablePlan& plan, const std::string& id) {
    plan.erase(std::ranges::find(plan, id, &StructureItem::id));
}

inline PDFInspection inspectionTagging(const TablePlan& plan) {
    PDFInspection inspection = PDFInspection::emptyState();
    for (const StructureItem& item : plan) {
        PDFNode tag;
        tag.id = item.id;
        tag.role = tag.effectiveRole = item.role;
        tag.parent = item.parent;
        inspection.nodes.push_back(std::move(tag));
    }
    return inspection;
}

} // namespace pelorin::test
