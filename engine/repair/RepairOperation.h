#pragma once

#include "core/json/Json.h"
#include "engine/EngineProtocol.h"

#include <filesystem>

namespace pelorin::engine {

// The "repair" operation: applies the draft's edits ("edits", a PDFEdits object) to "source.pdf"
// in the job folder, writes the result as "candidate.pdf" and answers the PDFInspection of the
// file it wrote, with the ids its tags were written under ("written_elements").
//
// "source.pdf" is only read. The candidate is written deterministically (the same source and edits
// give the same bytes) and in one step, so the folder never holds a partial candidate. The request
// is refused with one sentence, and nothing is written, when "source.pdf" is not the file named
// by "source_sha256", when the document has a repair barrier, when the draft fails the checks the
// application runs on the values of each edit (DraftValidation, against a fresh inspection of
// the source), when
// an edit names something the document does not have, or when an edit cannot be applied safely;
// every such sentence ends with
// " Your document is intact.", added here once.
struct RepairOperation {
    static constexpr const char* candidateName = "candidate.pdf";

    static OperationResult run(const json::Value& request, const std::filesystem::path& folder);
};

} // namespace pelorin::engine
