#pragma once

#include "core/model/PDFEdits.h"
#include "engine/repair/TagElements.h"

class QPDF;

namespace pelorin::engine {

class PageNumbers;
struct DocumentReading;

// Applies a whole edit draft to an open document, kind by kind. Throws LocalError with one
// sentence when an edit names something the document does not have or cannot be applied
// safely; the document's objects may then be half changed and must not be written.
struct DraftEdits {
    // `reading` is what was read of `document` before any change: edits find what they name
    // there. The draft has passed DraftValidation against the inspection of that reading, so a
    // structure plan holds unique ids and parent chains without cycles.
    // Returns the structure element of each tag id (or, with a structure plan, of each plan
    // element id) as the tag tree is written.
    static TagElements apply(QPDF& document, const PageNumbers& pages,
                             const DocumentReading& reading, const PDFEdits& edits);
};

} // namespace pelorin::engine
