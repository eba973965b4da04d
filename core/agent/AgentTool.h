#pragma once

#include "core/json/Json.h"

#include <string>

namespace pelorin {

// One operation an AI client may call through the agent bridge.
struct AgentTool {
    // Such as "pelorin_status"; every name begins with "pelorin_".
    std::string name;
    // The text the client reads, exactly as published.
    std::string description;
    // The input schema (always an object schema).
    json::Value schema;
    // The tool changes something: the document or its project, the application's view, a running
    // job or files in the output folder.
    bool mutation = false;

    // The entry in a "tools/list" reply: name, description, inputSchema and annotations.
    json::Value object() const;
};

} // namespace pelorin
