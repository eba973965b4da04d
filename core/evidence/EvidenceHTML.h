#pragma once

#include <optional>
#include <string>

namespace pelorin {

struct ElapsedWorkReport;
struct ValidationEvidence;

// The human-readable accessibility report of one exact checked output: one self-contained HTML
// page that loads nothing (its Content-Security-Policy allows only its inline style sheet). It
// identifies the output by its SHA-256 and shows only what counts for that output; it never
// claims conformance.
namespace EvidenceHTML {

// The whole page, without a final line feed. A pure function of its inputs: it reads no clock
// and no file, never fails, and the same inputs give byte-identical pages. Every text taken from
// the inputs is escaped.
std::string render(const ValidationEvidence& evidence,
                   const std::optional<ElapsedWorkReport>& elapsedWork);

} // namespace EvidenceHTML
} // namespace pelorin
