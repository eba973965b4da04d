#pragma once

#include "core/json/Json.h"
#include "core/model/PDFEdits.h"

#include <cstdint>

namespace pelorin {

struct LocalProject;

// The two pure operations on a project that the agent tools need: the agent's paged view of the
// document and the merge of an agent's repairs into a new draft. Neither changes the project or
// touches the disk.
namespace AgentDocument {

// The agent's view of the project's inspection and draft. One `offset` and `limit` page the tags,
// the content items, the outline, the fonts and the colour instructions together; forms, links,
// page labels and the role map are always whole. Without `content` the view carries ids, roles,
// pages, counts and capabilities only: no label, text, title, name or draft. Requires
// `offset` >= 0, `limit` >= 0 and a sum that fits, else throws std::invalid_argument.
json::Value inspection(const LocalProject& project, std::int64_t offset, std::int64_t limit,
                       bool content);

// The draft that results from merging the agent's `edits` object (the "edits" argument of the
// repair tool) into the project's draft: "nodes", "orders", "forms", "links" and "button_states"
// are merged element by element by id, every other key replaces the draft's value whole. The
// whole new draft is then checked against the inspection. Throws AgentFailure for the agent's
// own refusals, LocalError for a workspace validator's refusal and json::JsonError when the
// merged draft cannot be read; the project is never changed.
PDFEdits patch(const json::Value& edits, const LocalProject& project);

} // namespace AgentDocument
} // namespace pelorin
