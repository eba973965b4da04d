#pragma once

#include "core/model/PDFInspection.h"
#include "core/model/StructureItem.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace pelorin {

// Plan helpers shared by the plan operations, the table grid and grouping.
namespace PlanEdit {

// Refuses an edit or a plan: throws `LocalError` with the sentence.
[[noreturn]] void refuse(const std::string& sentence);

// The ids of the existing tags of the inspection.
std::unordered_set<std::string_view> nodeIDs(const PDFInspection& inspection);

// The plan element of an existing tag: its effective role, parent, descriptions and language,
// and the table attributes of a table or a table cell.
StructureItem elementOf(const PDFNode& node);

// A new element: a fresh upper-case UUID as id, no content, every optional field absent.
StructureItem newElement(std::string role, std::optional<std::string> parent);

// A header list as a set written back in ascending code-point order.
std::vector<std::string> cleanedHeaders(std::vector<std::string> headers);

} // namespace PlanEdit

} // namespace pelorin
