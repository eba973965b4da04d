#pragma once

#include "core/model/PDFEdits.h"
#include "engine/inspect/StructureReader.h"
#include "engine/repair/TagElements.h"

namespace pelorin::engine {

// The edits of existing tags: node edits (role, alternative text, language, replacement text,
// table cell attributes, MathML), new child orders and the role map. Tags are found by the node
// ids of the inspection (StructureReader), before anything is changed, so an edit that moves a
// tag does not change which tag a later edit names.
//
// A role is written as the tag's /S. Alternative, replacement text and language are text
// strings; an empty one removes the entry. Scope, spans and header cells are attributes of the
// Table owner (/A); a header cell named by a data cell gets an element identifier (/ID) listed in
// the tree's /IDTree when it has none. MathML becomes an associated file of the formula
// (/AF, PDF 2.0), and in older PDF versions its spoken text becomes the formula's /Alt when the
// formula has no alternative text.
struct TagEdits {
    // `tree` is the document's tag tree as read before any change, `elements` its elements.
    static void apply(QPDF& document, const StructureReader::Result& tree,
                      const TagElements& elements, const PDFEdits& edits);
};

} // namespace pelorin::engine
