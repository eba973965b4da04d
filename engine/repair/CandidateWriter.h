#pragma once

#include "core/base/Bytes.h"

class QPDF;

namespace pelorin::engine {

// Writes a repaired document. The bytes depend only on the objects: the file identifier is
// derived from the content (never from the clock or from chance), so the same source and edits
// give identical files and the records made for one candidate hold for the next.
struct CandidateWriter {
    // The document's bytes. Throws LocalError when they would exceed the largest file the engine
    // may write.
    static Bytes write(QPDF& document);
};

} // namespace pelorin::engine
