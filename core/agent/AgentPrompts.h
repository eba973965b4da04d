#pragma once

#include "core/agent/AgentPrompt.h"

#include <string_view>
#include <vector>

namespace pelorin::AgentPrompts {

// The four prompts in the order of "prompts/list".
const std::vector<AgentPrompt>& all();

// The prompt with exactly this name (case-sensitive), or null.
const AgentPrompt* named(std::string_view name);

} // namespace pelorin::AgentPrompts
