/*
 * Checks, opens and writes out a PDF for copying, turning failures on the way into LocalError
 * messages that end by saying the document is intact. The bytes from source feed open,
 * checkOutline needs the document open has read, and finish writes it and builds the reply. No
 * state is kept between calls, so the caller holds the bytes until finish is done.
 */
#include "engine/ops/DocumentCopy.h"

#include "core/base/Hashing.h"
#include "core/base/LocalError.h"
#include "core/pdf/DocumentShape.h"
#include "core/pdf/PDFError.h"
#include "core/pdf/internal/QuietQpdf.h"
#include "engine/SourcePdf.h"
#include "engine/inspect/InspectOperation.h"
#include "engine/repair/CandidateWriter.h"

#include <qpdf/QPDF.hh>

#include <new>

namespace pelorin::engine {

namespace {

// Starts with a space because it is appended straight after a finished sentence.
const std::string intact = " Your document is intact.";

} // namespace

SharedBytes DocumentCopy::source(const json::Value& request, const std::filesystem::path& folder) {
    const auto found = request.find("source_sha256");
    if (found == request.end() || !found->is_string()) {
        throw LocalError("The copy request does not name the PDF to copy." + intact);
    }
    auto bytes = SourcePdf::read(folder);
    // Hashes the bytes already in memory, so the bytes compared are the very ones returned.
    if (sha256(bytes.view()) != found->get<std::string>()) {
        throw LocalError("The PDF to copy is not the project's document." + intact);
    }
    return bytes;
}

void DocumentCopy::open(QPDF& document, const SharedBytes& bytes) {
    // Comes before processMemoryFile, as qpdf can already warn while parsing.
    QuietQpdf::silence(document);
    try {
        document.processMemoryFile("source", reinterpret_cast<const char*>(bytes.data()),
                                   bytes.size());
        // Precedes getAllPages, which walks the page tree.
        DocumentShape::checkPageTree(document);
        document.getAllPages();
    } catch (const PDFError& refusal) {
        throw LocalError(refusal.what() + intact);
    } catch (const std::bad_alloc&) {
        // bad_alloc is a std::exception, so without this handler running out of memory would be
        // reported as an unopenable PDF.
        throw;
    } catch (const std::exception&) {
        throw LocalError("The PDF to copy could not be opened." + intact);
    }
}

void DocumentCopy::checkOutline(QPDF& document) {
    try {
        DocumentShape::checkOutline(document);
    } catch (const PDFError& refusal) {
        throw LocalError(refusal.what() + intact);
    }
}

OperationResult DocumentCopy::finish(QPDF& document, const std::filesystem::path& folder) {
    SharedBytes candidate;
    try {
        candidate = CandidateWriter::write(document, folder / candidateName);
    } catch (const LocalError&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        throw LocalError("The new PDF could not be written." + intact);
    }
    return InspectOperation::reply(candidate);
}

} // namespace pelorin::engine
