#pragma once

#include "core/base/Bytes.h"
#include "core/json/Json.h"
#include "engine/EngineProtocol.h"

#include <filesystem>

class QPDF;

namespace pelorin::engine {

// What the two copy operations share: the source they are asked to copy, and the copy they
// leave in the job folder.
struct DocumentCopy {
    static constexpr const char* candidateName = "candidate.pdf";

    // "source.pdf", which must be the file named by the request's "source_sha256" (the project's
    // original). Throws LocalError otherwise.
    static SharedBytes source(const json::Value& request, const std::filesystem::path& folder);

    // Reads `bytes` into `document`, which reads them in place: they must outlive it. Throws
    // LocalError when they are no PDF qpdf can open.
    static void open(QPDF& document, const SharedBytes& bytes);

    // Throws LocalError when the outline of `document` loops (DocumentShape::checkOutline).
    static void checkOutline(QPDF& document);

    // Writes `document` as "candidate.pdf" (CandidateWriter) and answers the inspection of the
    // file written. Throws LocalError, and leaves no candidate, when it cannot be written.
    static OperationResult finish(QPDF& document, const std::filesystem::path& folder);
};

} // namespace pelorin::engine
