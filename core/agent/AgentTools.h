#pragma once

#include "core/agent/AgentTool.h"

#include <string_view>
#include <vector>

namespace pelorin::AgentTools {

// The 18 tools in the order of "tools/list", built once on first use.
const std::vector<AgentTool>& all();

// The tool with exactly this name (case-sensitive, no prefix added), or null.
const AgentTool* named(std::string_view name);

} // namespace pelorin::AgentTools
