#pragma once

#include "core/base/Bytes.h"
#include "core/model/DocumentLimits.h"

#include <qpdf/QPDFObjectHandle.hh>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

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

    // Objects by a name of the caller's, and the ids ("<obj> <gen>") they were written under.
    using Named = std::map<std::string, QPDFObjectHandle, std::less<>>;
    using Renumbered = std::map<std::string, std::string>;

    // As `write`, and `renumbered` receives, by its name, the id in the written file of each
    // indirect object of `followed` that was written; the writer numbers objects afresh, so these
    // differ from their ids in `document`.
    static SharedBytes write(QPDF& document, const std::filesystem::path& path,
                             const Named& followed, Renumbered& renumbered);
};

} // namespace pelorin::engine
