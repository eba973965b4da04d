#include "engine/repair/RepairOperation.h"

#include "core/base/Hashing.h"
#include "core/base/LocalError.h"
#include "core/bridge/JobFiles.h"
#include "core/model/DocumentLimits.h"
#include "core/model/PDFEdits.h"
#include "core/pdf/internal/QuietQpdf.h"
#include "engine/inspect/DocumentFacts.h"
#include "engine/inspect/FormFields.h"
#include "engine/inspect/InspectOperation.h"
#include "engine/inspect/RepairBarriers.h"
#include "engine/repair/CandidateWriter.h"
#include "engine/repair/DraftEdits.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>

namespace pelorin::engine {

namespace {

const std::string intact = " Your document is intact.";

PDFEdits editsOf(const json::Value& request) {
    const auto found = request.find("edits");
    if (found == request.end() || !found->is_object()) {
        throw LocalError("The repair request holds no edits." + intact);
    }
    try {
        return json::read<PDFEdits>(*found, json::Path());
    } catch (const json::JsonError&) {
        throw LocalError("The repair request holds edits this engine cannot read." + intact);
    }
}

std::string expectedIdentity(const json::Value& request) {
    const auto found = request.find("source_sha256");
    if (found == request.end() || !found->is_string()) {
        throw LocalError("The repair request does not name the PDF to repair." + intact);
    }
    return found->get<std::string>();
}

Bytes readSource(const std::filesystem::path& path) {
    try {
        return JobFiles::read(path, static_cast<std::uint64_t>(DocumentLimits::maximumBytes),
                              "Choose a PDF no larger than 250 MB.");
    } catch (const LocalError&) {
        throw;
    } catch (const std::exception&) {
        throw LocalError("The PDF to repair could not be read." + intact);
    }
}

void open(QPDF& document, const SharedBytes& bytes) {
    QuietQpdf::silence(document);
    try {
        document.processMemoryFile("source", reinterpret_cast<const char*>(bytes.data()),
                                   bytes.size());
        document.getAllPages();
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        throw LocalError("The PDF to repair could not be opened." + intact);
    }
}

// A document whose protection, signature or XFA form a rewrite would lose is not repaired.
void refuseBarriers(QPDF& document) {
    RepairBarriers barriers;
    barriers.encrypted = document.isEncrypted();
    if (!barriers.encrypted) {
        barriers.signedDocument = FormFields::read(document).hasSignature;
        barriers.xfa = DocumentFacts::read(document).xfa;
    }
    if (const auto sentences = barriers.sentences(); !sentences.empty()) {
        throw LocalError(sentences.front() + intact);
    }
}

} // namespace

json::OrderedValue RepairOperation::run(const json::Value& request,
                                        const std::filesystem::path& folder) {
    const auto identity = expectedIdentity(request);
    const auto edits = editsOf(request);
    const SharedBytes source(readSource(folder / InspectOperation::sourceName));
    if (sha256(source.view()) != identity) {
        throw LocalError("The PDF to repair is not the document this draft was made for." + intact);
    }
    QPDF document;
    open(document, source);
    refuseBarriers(document);
    DraftEdits::apply(document, source, edits);
    SharedBytes candidate(CandidateWriter::write(document));
    JobFiles::writeAtomically(folder / candidateName, candidate.view());
    return InspectOperation::inspect(candidate).toJson();
}

} // namespace pelorin::engine
