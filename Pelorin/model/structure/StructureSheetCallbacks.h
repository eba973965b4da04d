#pragma once

#include "core/model/StructureItem.h"

#include <functional>
#include <string>
#include <vector>

namespace pelorin {

// The callbacks through which the structure workspace and the sheets it hosts talk. A sheet is
// built with them and calls them on the GUI thread; each is asked afresh whenever it is called.

// The workspace's display text of one element of its plan; empty when it has none.
using ElementLabel = std::function<std::string(const StructureItem& item)>;

// Whether editing is open at the moment it is asked.
using EditingAllowed = std::function<bool()>;

// Hands a new plan to the workspace, which takes it over, or throws LocalError with the sentence
// the sheet shows; the workspace's plan then stays as it was.
using PlanReceiver = std::function<void(std::vector<StructureItem> plan)>;

} // namespace pelorin
