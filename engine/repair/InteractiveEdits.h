#pragma once

#include "core/model/PDFEdits.h"

class QPDF;

namespace pelorin::engine {

class PageNumbers;

// The edits of existing form fields and links, found by the inspection's ids (FormFields,
// InteractiveReader).
//
// A field label becomes the field's /TU. A link description becomes the annotation's /Contents
// and the /Alt of every tag that holds the link. A button state becomes the field's /V and each
// widget's /AS: the state where the widget can show it, /Off elsewhere.
struct InteractiveEdits {
    static void apply(QPDF& document, const PageNumbers& pages, const PDFEdits& edits);
};

} // namespace pelorin::engine
