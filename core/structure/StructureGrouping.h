#pragma once

#include "core/model/StructureItem.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace pelorin {

// Turns a run of consecutive leaf elements of one parent into a table or a list. Each taken
// element becomes one table cell or the body of one list item; the new containers are created
// around them. The result is not validated: the caller validates it before keeping it.
namespace StructureGrouping {

// The elements a grouping starting at `from` would take: `from` itself and its following
// siblings, in plan order, up to the first one that is not a grouping leaf (an artifact, or an
// element with a child of a role other than Span, Quote, Code, Reference and Link).
std::vector<StructureItem> candidates(const std::vector<StructureItem>& plan,
                                      std::string_view from);

// The first rows × columns candidates become the cells of a new table, in row order; the first
// `headerRows` rows and `headerColumns` columns are header cells.
std::vector<StructureItem> table(const std::vector<StructureItem>& plan, std::string_view from,
                                 std::int64_t rows, std::int64_t columns, std::int64_t headerRows,
                                 std::int64_t headerColumns);

// The first `count` candidates become the bodies of the items of a new list.
std::vector<StructureItem> list(const std::vector<StructureItem>& plan, std::string_view from,
                                std::int64_t count);

} // namespace StructureGrouping

} // namespace pelorin
