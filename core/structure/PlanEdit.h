#pragma once

#include "core/structure/StructureItem.h"

#include <optional>
#include <string>
#include <vector>

namespace pelorin {

// Plan helpers shared by the plan operations, the table grid and grouping.
namespace PlanEdit {

// A new element: a fresh upper-case UUID as id, no content, every optional field absent.
StructureItem newElement(std::string role, std::optional<std::string> parent);

// A header list as a set written back in ascending code-point order.
std::vector<std::string> cleanedHeaders(std::vector<std::string> headers);

} // namespace PlanEdit

} // namespace pelorin
