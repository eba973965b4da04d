#include "engine/inspect/DocumentReading.h"

#include "core/pdf/PDFDocument.h"
#include "engine/inspect/PageCollection.h"
#include "engine/inspect/ReadingWarnings.h"
#include "engine/inspect/UnlessDamaged.h"

#include <qpdf/QPDF.hh>

namespace pelorin::engine {

namespace {

// Runs one reader of the document's objects; a reader that fails marks the document damaged.
template <class Read> auto guarded(Read read, bool& damaged) -> std::optional<decltype(read())> {
    auto result = unlessDamaged(read);
    damaged |= !result;
    return result;
}

// qpdf had to recover from damage that can lose content while reading: it rebuilt the
// cross-reference table, or read past a wrong stream length, a broken object or an undecodable
// stream. The warnings are taken, so each is judged once.
bool readerRecovered(QPDF& objects) {
    return ReadingWarnings::loseContent(objects.getWarnings());
}

} // namespace

DocumentReading DocumentReading::read(PDFDocument& document, const PageNumbers& pages) {
    auto& objects = document.objects();
    bool damaged = false;
    DocumentReading reading;
    // The workers collect the first pages while the document's objects are read here.
    PageCollection collection(document, collectingWorkers(document));
    reading.facts = guarded([&] { return DocumentFacts::read(objects); }, damaged);
    reading.structure = guarded([&] { return StructureReader::read(objects, pages); }, damaged);
    reading.interactive = guarded([&] { return InteractiveReader::read(objects, pages); }, damaged);
    reading.navigation = guarded([&] { return NavigationReader::read(objects, pages); }, damaged);
    reading.hasOutline =
        guarded([&] { return NavigationReader::hasOutline(objects); }, damaged).value_or(false);

    // A damaged tag tree counts as tagged, so that no new tree is offered in its place.
    const bool tagged = !reading.structure || !reading.structure->nodes.empty();
    static const MarkOwners noOwners;
    reading.content = readContentSections(
        document, collection, reading.structure ? reading.structure->owners : noOwners, tagged);

    reading.barriers.encrypted = objects.isEncrypted();
    reading.barriers.signedDocument =
        reading.interactive && reading.interactive->fields.hasSignature;
    reading.barriers.xfa = reading.facts && reading.facts->xfa;
    reading.barriers.damaged = damaged || reading.content.damaged || readerRecovered(objects);
    return reading;
}

} // namespace pelorin::engine
