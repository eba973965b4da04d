#pragma once

#include "core/base/Bytes.h"
#include "core/model/PDFEdits.h"

class QPDF;

namespace pelorin::engine {

// Applies a whole edit draft to an open document, kind by kind. Throws LocalError with one
// sentence when an edit names something the document does not have or cannot be applied
// safely; the document's objects may then be half changed and must not be written.
struct DraftEdits {
    // `source` holds the bytes `document` was read from.
    static void apply(QPDF& document, const SharedBytes& source, const PDFEdits& edits);
};

} // namespace pelorin::engine
