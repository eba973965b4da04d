#include "engine/repair/RepairOperation.h"

#include "core/base/Hashing.h"
#include "core/base/LocalError.h"
#include "core/model/PDFEdits.h"
#include "core/model/PDFInspection.h"
#include "core/pdf/PDFDocument.h"
#include "core/pdf/PDFError.h"
#include "core/structure/DraftValidation.h"
#include "engine/SourcePdf.h"
#include "engine/inspect/DocumentReading.h"
#include "engine/inspect/InspectOperation.h"
#include "engine/inspect/InspectionReply.h"
#include "engine/inspect/InspectionWorkers.h"
#include "engine/inspect/PageNumbers.h"
#include "engine/repair/CandidateWriter.h"
#include "engine/repair/DraftEdits.h"

#include <qpdf/QPDF.hh>

#include <memory>

namespace pelorin::engine {

namespace {

// Every refusal of a repair ends with this: the source is only read, and a candidate is written
// in one step or not at all.
const std::string documentIntact = " Your document is intact.";

PDFEdits editsOf(const json::Value& request) {
    const auto found = request.find("edits");
    if (found == request.end() || !found->is_object()) {
        throw LocalError("The repair request holds no edits.");
    }
    try {
        return json::read<PDFEdits>(*found, json::Path());
    } catch (const json::JsonError&) {
        throw LocalError("The repair request holds edits this engine cannot read.");
    }
}

std::string expectedIdentity(const json::Value& request) {
    const auto found = request.find("source_sha256");
    if (found == request.end() || !found->is_string()) {
        throw LocalError("The repair request does not name the PDF to repair.");
    }
    return found->get<std::string>();
}

// What repairing says when the document is missing or cannot be read.
constexpr SourcePdf::Sentences repairing{"The PDF to repair is missing.",
                                         "The PDF to repair could not be read."};

std::unique_ptr<PDFDocument> open(const SharedBytes& bytes) {
    try {
        return std::make_unique<PDFDocument>(bytes);
    } catch (const PDFError&) {
        throw LocalError("The PDF to repair could not be opened.");
    }
}

OperationResult repair(const json::Value& request, const std::filesystem::path& folder) {
    const auto identity = expectedIdentity(request);
    const auto edits = editsOf(request);
    const auto source = SourcePdf::read(folder, repairing);
    if (sha256(source.view()) != identity) {
        throw LocalError("The PDF to repair is not the document this draft was made for.");
    }
    const auto document = open(source);
    auto& objects = document->objects();
    const PageNumbers pages(objects);
    // Everything the edits look up is read before the first change; a document that an
    // inspection shows a barrier for is not repaired.
    const auto reading = DocumentReading::read(*document, pages);
    if (const auto sentences = reading.barriers.sentences(); !sentences.empty()) {
        throw LocalError(sentences.front());
    }
    // The draft may come from anywhere (a restored backup, an agent's patch): before anything is
    // written, every value it puts into the PDF passes the checks the application runs on each
    // edit, against this very PDF. What an edit names is looked up in the objects as it applies.
    DraftValidation::validateValues(edits, InspectOperation::of(source, pages, reading).inspection);
    const auto elements = DraftEdits::apply(objects, pages, reading, edits);
    CandidateWriter::Renumbered written;
    const auto candidate =
        CandidateWriter::write(objects, folder / RepairOperation::candidateName, elements, written);
    auto inspection = InspectOperation::inspect(candidate);
    inspection.writtenElements = std::move(written);
    return WrittenResult{inspectionReplyText(std::move(inspection), InspectionWorkers::forReply())};
}

} // namespace

OperationResult RepairOperation::run(const json::Value& request,
                                     const std::filesystem::path& folder) {
    try {
        return repair(request, folder);
    } catch (const LocalError& error) {
        throw LocalError(error.sentence() + documentIntact);
    }
}

} // namespace pelorin::engine
