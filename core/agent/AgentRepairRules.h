#pragma once

namespace pelorin {

struct PDFEdits;
struct PDFInspection;

// The rules an agent's whole new draft must meet beyond the workspaces' own validators: document,
// plan and tag languages, no structure plan beside tag or order edits, role conversions and table
// attributes only where the tag allows them, headers that are TH cells of the same table, reading
// orders that keep every child, relabels of existing fields and links, flat bookmarks only for a
// PDF without bookmarks, and the PDF/UA part of the PDF's own version. Throws AgentFailure for the
// first rule the draft breaks, LocalError when the structure plan, the outline or the page labels
// fail their own validation.
namespace AgentRepairRules {

void check(const PDFEdits& draft, const PDFInspection& inspection);

} // namespace AgentRepairRules
} // namespace pelorin
