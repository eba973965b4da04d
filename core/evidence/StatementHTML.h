#pragma once

#include <string>

namespace pelorin {

struct AccessibilityStatementDraft;
struct ValidationEvidence;

// The accessibility statement draft as one self-contained HTML page for editing before
// publication. It shows only results people recorded for this exact file, never turns an open
// item into a claim, and quotes a person's conformance statement only when that person recorded
// it for this exact file.
namespace StatementHTML {

// The whole page; never fails, has no side effects, and the same inputs give the same bytes.
std::string render(const AccessibilityStatementDraft& draft, const ValidationEvidence& evidence);

} // namespace StatementHTML
} // namespace pelorin
