#pragma once

#include "core/base/Bytes.h"
#include "core/model/DocumentLimits.h"

#include <cstdint>
#include <filesystem>

class QPDF;

namespace pelorin::engine {

// Writes a repaired or copied document. The bytes depend only on the objects: the file
// identifier is derived from the content (never from the clock or from chance), so the same
// source and edits give identical files and the records made for one candidate hold for the next.
struct CandidateWriter {
    // Writes the document as the file `path`, streaming the bytes to a new file beside it as they
    // are made (nothing is collected in memory) and renaming that into place at the end. Throws
    // LocalError as soon as the bytes exceed `largest` (by default the largest file the engine
    // may write); on that and on every other failure the new file is removed and `path` is left
    // as it was. Returns the bytes written, mapped from the file (JobFiles::readShared).
    static SharedBytes write(
        QPDF& document, const std::filesystem::path& path,
        std::uint64_t largest = static_cast<std::uint64_t>(DocumentLimits::maximumWorkerFileBytes));
};

} // namespace pelorin::engine
