#include "engine/repair/DraftEdits.h"

#include "core/base/LocalError.h"
#include "engine/inspect/PageNumbers.h"
#include "engine/repair/ColorEdits.h"
#include "engine/repair/DocumentEdits.h"
#include "engine/repair/InteractiveEdits.h"
#include "engine/repair/NavigationEdits.h"
#include "engine/repair/StructurePlanWriter.h"
#include "engine/repair/TagEdits.h"
#include "engine/repair/UnicodeMapEdits.h"

#include <qpdf/QPDF.hh>

namespace pelorin::engine {

namespace {

// Edit kinds this engine does not write yet: refused whole rather than left out silently.
void refuseUnsupported(const PDFEdits& edits) {
    const auto refuse = [](const std::string& what) {
        throw LocalError(what + " cannot be applied by this PDF engine yet. Your document is "
                                "intact.");
    };
    if (edits.newFields && !edits.newFields->empty()) {
        refuse("New form controls");
    }
    if (edits.embedFonts && !edits.embedFonts->empty()) {
        refuse("Embedded substitute fonts");
    }
}

} // namespace

void DraftEdits::apply(QPDF& document, const SharedBytes& source, const PDFEdits& edits) {
    refuseUnsupported(edits);
    const PageNumbers pages(document);
    // Colour and link edits name operators and annotations as the source has them: they are
    // applied before a structure plan marks the content (moving every operator index) and
    // makes direct annotations objects of their own.
    if (edits.colors) {
        ColorEdits::apply(document, *edits.colors);
    }
    InteractiveEdits::apply(document, pages, edits);
    if (edits.structure) {
        StructurePlanWriter::write(document, source, pages, *edits.structure);
    }
    TagEdits::apply(document, pages, edits);
    NavigationEdits::apply(document, pages, edits);
    DocumentEdits::apply(document, pages, edits);
    if (edits.unicodeMaps) {
        UnicodeMapEdits::apply(document, source, *edits.unicodeMaps);
    }
}

} // namespace pelorin::engine
