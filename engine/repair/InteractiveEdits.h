#pragma once

#include "core/model/PDFEdits.h"
#include "engine/inspect/FormFields.h"
#include "engine/inspect/StructureReader.h"
#include "engine/repair/TagElements.h"

namespace pelorin::engine {

class PageNumbers;

// The edits of existing form fields and links, found by the inspection's ids (FormFields,
// InteractiveReader).
//
// A field label becomes the field's /TU. A link description becomes the annotation's /Contents
// and the /Alt of every tag that holds the link. A button state becomes the field's /V and each
// widget's /AS: the state where the widget can show it, /Off elsewhere.
struct InteractiveEdits {
    // `fields` and `tree` are the document's form fields and tag tree as read before any
    // change, `elements` the tree's elements.
    static void apply(QPDF& document, const PageNumbers& pages, const FormFields& fields,
                      const StructureReader::Result& tree, const TagElements& elements,
                      const PDFEdits& edits);
};

} // namespace pelorin::engine
