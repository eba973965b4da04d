#include "core/structure/PlanEdit.h"

#include "core/base/LocalError.h"
#include "core/base/Uuid.h"

#include <algorithm>
#include <utility>

namespace pelorin {

namespace PlanEdit {

void refuse(const std::string& sentence) {
    throw LocalError::message(sentence);
}

std::unordered_set<std::string_view> nodeIDs(const PDFInspection& inspection) {
    std::unordered_set<std::string_view> ids;
    ids.reserve(inspection.nodes.size());
    for (const PDFNode& node : inspection.nodes)
        ids.insert(node.id);
    return ids;
}

StructureItem elementOf(const PDFNode& node) {
    StructureItem item = StructureItem::make(node.id, node.effectiveRole, node.parent, {});
    item.alt = node.alt;
    item.language = node.language;
    item.actualText = node.actualText;
    if (node.effectiveRole == "TH" || node.effectiveRole == "TD") {
        item.scope = node.scope;
        item.rowSpan = node.rowSpan;
        item.colSpan = node.colSpan;
        if (!node.headers.empty())
            item.headers = node.headers;
    }
    if (node.effectiveRole == "Table")
        item.summary = node.summary;
    return item;
}

StructureItem newElement(std::string role, std::optional<std::string> parent) {
    return StructureItem::make(Uuid::random().text(), std::move(role), std::move(parent), {});
}

std::vector<std::string> cleanedHeaders(std::vector<std::string> headers) {
    std::ranges::sort(headers);
    const auto duplicates = std::ranges::unique(headers);
    headers.erase(duplicates.begin(), duplicates.end());
    return headers;
}

} // namespace PlanEdit

} // namespace pelorin
