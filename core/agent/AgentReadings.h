#pragma once

#include "core/json/Json.h"

namespace pelorin {

struct LocalProject;

// The replies of the agent tools that read the open project without changing it: the machine
// results, one page of the review transcript and the human review checklist. Codes, counts,
// identifiers, statuses and hashes are always given; free text (check details, rule
// descriptions, observation notes, page text) only with `content`. Pure functions of the project.
namespace AgentReadings {

// The machine results of the checked output (the original's checks before any validation), never
// claiming conformance or a finished human review. Throws json::JsonError when an observation or
// the comparison record cannot be written.
json::Value findings(const LocalProject& project, bool content);

// The first 24,000 user-perceived characters of transcript page `page`, with a content warning.
// Throws AgentFailure "no_transcript" when there is no transcript or it has no such page.
json::Value pageText(const LocalProject& project, std::int64_t page);

// Every review criterion in catalogue order with the human result recorded for the exact checked
// output ("not-reviewed" without one); an agent can never sign off.
json::Value reviewChecklist(const LocalProject& project);

// The most user-perceived characters of page text one reply carries.
inline constexpr std::size_t pageTextLimit = 24'000;

} // namespace AgentReadings
} // namespace pelorin
