#include "core/structure/PlanEdit.h"

#include "core/base/Uuid.h"

#include <algorithm>
#include <utility>

namespace pelorin {

namespace PlanEdit {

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
