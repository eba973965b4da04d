#include "engine/repair/DraftEdits.h"

#include "engine/inspect/DocumentReading.h"
#include "engine/inspect/SubstituteFonts.h"
#include "engine/repair/ColorEdits.h"
#include "engine/repair/DocumentEdits.h"
#include "engine/repair/FontEmbedding.h"
#include "engine/repair/InteractiveEdits.h"
#include "engine/repair/NavigationEdits.h"
#include "engine/repair/NewFields.h"
#include "engine/repair/StructurePlanWriter.h"
#include "engine/repair/TagEdits.h"
#include "engine/repair/UnicodeMapEdits.h"

#include <qpdf/QPDF.hh>

namespace pelorin::engine {

TagElements DraftEdits::apply(QPDF& document, const PageNumbers& pages,
                              const DocumentReading& reading, const PDFEdits& edits) {
    // A part that could not be read is a barrier to the repair; nothing is found in it here.
    static const StructureReader::Result noTree;
    static const FormFields noFields;
    const auto& tree = reading.structure ? *reading.structure : noTree;
    const auto& fields = reading.interactive ? reading.interactive->fields : noFields;
    const auto elements = tagElements(tree);
    // Colour and link edits name operators and annotations as the source has them: they are
    // applied before a structure plan marks the content (moving every operator index) and
    // makes direct annotations objects of their own.
    if (edits.colors) {
        ColorEdits::apply(document, *edits.colors);
    }
    InteractiveEdits::apply(document, pages, fields, tree, elements, edits);
    const auto containers =
        edits.structure ? StructurePlanWriter::write(document, pages, tree, reading.content.content,
                                                     reading.content.barred, *edits.structure)
                        : elements;
    TagEdits::apply(document, tree, elements, edits);
    // New controls join their containers after the tags are reordered, as the last kids.
    if (edits.newFields) {
        NewFields::add(document, pages, fields, containers, *edits.newFields);
    }
    NavigationEdits::apply(document, pages, edits, containers);
    DocumentEdits::apply(document, pages, edits);
    if (edits.unicodeMaps) {
        UnicodeMapEdits::apply(document, reading.content.fonts, *edits.unicodeMaps);
    }
    if (edits.embedFonts) {
        SubstituteFonts substitutes;
        FontEmbedding::apply(document, substitutes, reading.content.fonts, *edits.embedFonts);
    }
    return containers;
}

} // namespace pelorin::engine
