#pragma once

#include "core/checks/AdvisoryFinding.h"
#include "core/guidance/FixIssue.h"
#include "core/guidance/FixTool.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelorin {

struct PDFInspection;
struct ValidationEvidence;
struct ValidationRule;

// The guided fix queue: everything that still stands between a document and a checked,
// reviewed output, as one ordered list of issues, recomputed from the data every time. Nothing
// here resolves an issue: an issue leaves the list only when the data it came from changes.
// Pure functions over values; safe on any thread.
namespace FixQueue {

// The checks in the order the queue takes them; any other check ranks after all of them.
inline constexpr std::string_view priority[] = {
    "tags",         "title",         "language",      "fonts",
    "text",         "reading-order", "tab-order",     "headings",
    "alternatives", "formulas",      "tables",        "continued-table-readers",
    "lists",        "forms",         "button-states", "links",
    "navigation",   "visual",        "semantics",     "assistive-technology"};

// The issues, in six groups: an incomplete validation, failing checks, failed validator rules,
// failed review results for the evidence's own output, checks that need human review, and
// advisories with items to check. The checks counted are those of the evidence's inspection (the
// checked output) when evidence is given, else those of `inspection`. A failed rule leads to the
// tab of the document tools that repairs it, else to its first checked page. `rulePages` holds the
// pages of the evidence's failed rules in their order, as a caller that asks often keeps them
// (FailedRulePages); without it they are worked out here.
std::vector<FixIssue> issues(const PDFInspection& inspection,
                             const std::optional<ValidationEvidence>& evidence,
                             const std::vector<AdvisoryFinding>& advisories,
                             const std::vector<std::vector<std::int64_t>>* rulePages = nullptr);

// The issue `by` places away from the one with id `from`, wrapping around the list. Without
// that issue: the first (or, for a negative `by`, the last) issue when no position is
// remembered, else the issue that moved into the vanished one's 1-based `lastPosition` (moving
// forward) or the one before it (moving back). None for an empty list.
std::optional<FixIssue> step(const std::optional<std::string>& from,
                             std::optional<std::int64_t> lastPosition, std::int64_t by,
                             const std::vector<FixIssue>& issues);

// The 1-based position of the first issue with id `id`; none when `id` is none or not listed.
std::optional<std::int64_t> position(const std::optional<std::string>& id,
                                     const std::vector<FixIssue>& issues);

// The tool that repairs what the check with this identifier reports (exact comparison); the
// inspector for any check without a tool of its own.
FixTool toolForCheck(std::string_view check);

// The tab of the document tools that repairs what a failed validator rule reports (the PDF/UA
// identification, the tab order, a link's or a form field's description); none for a rule
// repaired elsewhere.
std::optional<FixTool> toolForRule(const ValidationRule& rule);

} // namespace FixQueue
} // namespace pelorin
