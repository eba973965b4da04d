#pragma once

#include "core/project/LocalProject.h"
#include "core/structure/StructurePreviewRow.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace pelorin {

// The texts of the structure preview sheet, computed from values: the summary line over the
// list, the list's spoken name and the lines of one row.
namespace StructurePreviewPresentation {

constexpr const char* title = "Structure preview";
constexpr const char* subtitle = "What the tags expose, in tag order";
constexpr const char* emptyTitle = "No tags to preview";
constexpr const char* emptyDescription =
    "This document has no announced tags yet. Open Structure workspace to create and review a "
    "hierarchy.";
// A row's content shows at most this many lines.
constexpr int contentLines = 4;

// "Title: … · Language: … · N items · M to check": the draft's title and language where it sets
// them (an empty one reads "none set" too), else the PDF's; counts from `rows`. Empty without a
// project.
std::string summary(const std::optional<LocalProject>& project,
                    const std::vector<StructurePreviewRow>& rows);
// "Structure preview, 128 items".
std::string listName(std::size_t count);
// The details joined by " · ".
std::string detailLine(const StructurePreviewRow& row);
// "Check: " and the warning.
std::string warningLine(const std::string& warning);
// "Page 3"; empty without a page.
std::string pageText(const StructurePreviewRow& row);
// Everything the row shows but its position, as one spoken text: role, content, details,
// warnings and page, each present part once.
std::string spoken(const StructurePreviewRow& row);

} // namespace StructurePreviewPresentation

} // namespace pelorin
