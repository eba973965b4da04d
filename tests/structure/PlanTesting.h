#pragma once

// Small plans, inspections and tables for the structure editing tests.

#include "core/model/PDFInspection.h"
#include "core/model/StructureItem.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace pelorin::test {

using Plan = std::vector<StructureItem>;
using Ids = std::vector<std::string>;

inline StructureItem element(const std::string& id, const std::string& role,
                             std::optional<std::string> parent = std::nullopt,
                             std::vector<std::string> content = {}) {
    return StructureItem::make(id, role, std::move(parent), std::move(content));
}

// The first element with `id`; throws when there is none, which fails the test.
template <class P> auto& find(P& plan, const std::string& id) {
    const auto found = std::ranges::find(plan, id, &StructureItem::id);
    if (found == plan.end())
        throw std::logic_error("no element " + id);
    return *found;
}

inline std::vector<std::string> idsOf(const Plan& plan) {
    std::vector<std::string> ids;
    for (const StructureItem& item : plan)
        ids.push_back(item.id);
    return ids;
}

inline PDFNode node(const std::string& id, const std::string& role,
                    std::optional<std::string> parent = std::nullopt) {
    PDFNode tag;
    tag.id = id;
    tag.role = tag.effectiveRole = role;
    tag.parent = std::move(parent);
    return tag;
}

inline PDFContentItem contentItem(const std::string& id, const std::string& kind = "text",
                                  std::optional<std::vector<PDFContentItem>> children = {}) {
    PDFContentItem item;
    item.id = id;
    item.page = 1;
    item.kind = kind;
    item.children = std::move(children);
    return item;
}

inline PDFInspection tagged(std::vector<PDFNode> nodes) {
    PDFInspection inspection = PDFInspection::emptyState();
    inspection.nodes = std::move(nodes);
    return inspection;
}

inline PDFInspection untagged(std::vector<PDFContentItem> content) {
    PDFInspection inspection = PDFInspection::emptyState();
    inspection.content = std::move(content);
    return inspection;
}

// A table "T" below "Doc": one TR per row ("R0", "R1", ...) holding a TD for each given id.
inline Plan tablePlan(const std::vector<std::vector<std::string>>& rows) {
    Plan plan{element("Doc", "Document"), element("T", "Table", "Doc")};
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::string row = "R" + std::to_string(r);
        plan.push_back(element(row, "TR", "T"));
        for (const std::string& cell : rows[r])
            plan.push_back(element(cell, "TD", row));
    }
    return plan;
}

// The largest valid plan: 100,000 elements for an untagged document, in chains of the deepest
// allowed nesting below one root, each element holding its own content item, so that every
// parent walk and the content assignment run at full length.
struct LargestPlan {
    Plan plan;
    PDFInspection inspection;
};

inline LargestPlan largestPlan() {
    constexpr int size = 100'000;
    std::vector<PDFContentItem> content;
    Plan plan{element("root", "Document")};
    for (int index = 1; index < size; ++index) {
        const std::string id = std::to_string(index);
        content.push_back(contentItem("c" + id));
        const bool chainStart = index % 99 == 1;
        plan.push_back(
            element(id, "Div", chainStart ? "root" : std::to_string(index - 1), {"c" + id}));
    }
    return {std::move(plan), untagged(std::move(content))};
}

} // namespace pelorin::test
