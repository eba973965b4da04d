#pragma once

#include "core/base/Bytes.h"
#include "core/checks/ContrastReport.h"
#include "core/evidence/ValidationEvidence.h"
#include "core/model/ColorEdit.h"
#include "core/model/PDFColorInstruction.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The decisions of a batch run that do not depend on the interface: whether a PDF counts as a
// scan (and so gets text recognition), which colour edits a contrast measurement drafts, and the
// one-line outcome of every finished file. Pure functions: they read their arguments only, keep
// nothing and never throw.
namespace pelorin::BatchRemediation {

struct ScannedPages {
    std::int64_t withoutText = 0; // pages whose text is empty once trimmed of white space
    std::int64_t total = 0;       // the document's page count

    friend bool operator==(const ScannedPages&, const ScannedPages&) = default;
};

struct DraftedColors {
    std::vector<ColorEdit> edits;
    // Failing lines for which no colour instruction yields an edit on its own.
    std::int64_t unmatched = 0;
};

// Reads every page's text once through the page layer, one page at a time. Bytes that do not
// open as a PDF give (0, 0); a page whose content cannot be read counts as a page without text.
ScannedPages scannedPages(const SharedBytes& pdf);

// At least one page, and at least half of them without text.
bool isScan(const SharedBytes& pdf);

// The colour edits for all failing lines together (ContrastAudit::fix), and how many lines no
// instruction would fix even on their own. A line whose instruction is claimed by a more
// demanding line still counts as matched.
DraftedColors contrastEdits(const ContrastReport& report,
                            const std::vector<PDFColorInstruction>& colors);

// The outcome line of a saved batch file: its pieces joined with " · ", always starting with the
// machine result and ending with "human review required". `proposedTags` is absent when no tag
// proposal was attempted, `draftLines` when no text recognition ran.
std::string status(const ValidationEvidence& evidence, std::int64_t colorFixes,
                   std::int64_t unfixedLines, std::optional<std::int64_t> proposedTags,
                   std::optional<std::int64_t> draftLines);

} // namespace pelorin::BatchRemediation
