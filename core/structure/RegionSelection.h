#pragma once

#include "core/model/PDFInspection.h"
#include "core/model/StructureItem.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace pelorin {

// Applies a choice of page content made in the region workspace to a structure plan: the
// elements that hold the selected content items get one role, or are wrapped in a new section.
// Each function leaves the plan it is given unchanged: it returns a new plan or throws
// `LocalError` with one sentence.
namespace RegionSelection {

using Selection = std::set<std::string, std::less<>>; // content item ids

// The ids, in plan order, of the elements that hold the selection: together they must hold
// exactly the selected items, and none of them may have children.
std::vector<std::string> owners(const Selection& content, const std::vector<StructureItem>& plan);

// The plan in which every owner has `role`; validated against the inspection.
std::vector<StructureItem> assign(const std::string& role, const Selection& content,
                                  const std::vector<StructureItem>& plan,
                                  const PDFInspection& inspection);

// The plan with a new "Sect" in the first owner's place holding the owners, which must share one
// parent and be neither artifacts nor table cells; validated against the inspection. Also gives
// the new section's id.
std::pair<std::vector<StructureItem>, std::string> group(const Selection& content,
                                                         const std::vector<StructureItem>& plan,
                                                         const PDFInspection& inspection);

} // namespace RegionSelection

} // namespace pelorin
