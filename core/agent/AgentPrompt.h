#pragma once

#include "core/json/Json.h"

#include <string>
#include <vector>

namespace pelorin {

// A ready-made work plan the agent bridge offers a client: how to use the tools for a whole task
// and where to stop for a human. Prompts take no arguments.
struct AgentPrompt {
    std::string name;
    std::string title;
    std::string description;
    // The task's steps, in order.
    std::vector<std::string> steps;

    // The shared opening paragraph, one paragraph per numbered step ("1. ...") and the shared
    // closing paragraph, separated by blank lines, without a final line break.
    std::string text() const;
    // The "prompts/list" entry: name, title, description and an empty argument list.
    json::Value listing() const;
    // The "prompts/get" result: the description and one user message holding `text()`.
    json::Value object() const;
};

} // namespace pelorin
