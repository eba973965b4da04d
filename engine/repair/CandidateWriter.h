#pragma once

#include "core/base/Bytes.h"

#include <cstddef>

class QPDF;

namespace pelorin::engine {

// Writes a repaired document. The bytes depend only on the objects: the file identifier is
// derived from the content (never from the clock or from chance), so the same source and edits
// give identical files and the records made for one candidate hold for the next.
struct CandidateWriter {
    // The document's bytes, written straight into one buffer that starts at `expectedSize` (the
    // source's size is a good guess), so a large file is neither collected in pieces nor copied
    // afterwards. Throws LocalError as soon as the bytes exceed the largest file the engine may
    // write.
    static Bytes write(QPDF& document, std::size_t expectedSize);
};

} // namespace pelorin::engine
