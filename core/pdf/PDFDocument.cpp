#include "core/pdf/PDFDocument.h"

#include "core/base/RandomBytes.h"
#include "core/pdf/DocumentShape.h"
#include "core/pdf/PDFError.h"
#include "core/pdf/internal/DocumentEngines.h"
#include "core/pdf/internal/PopplerRuntime.h"
#include "core/pdf/internal/QuietQpdf.h"
#include "core/pdf/internal/ScreenColour.h"

#include <ErrorCodes.h>
#include <PDFDoc.h>
#include <SplashOutputDev.h>
#include <Stream.h>
#include <XRef.h>
#include <qpdf/QPDFExc.hh>

#include <exception>

namespace pelorin {

namespace {

// qpdf reads the objects; a file that needs a password or cannot be recovered fails here.
void openObjects(DocumentEngines& engines) {
    QuietQpdf::silence(engines.objects);
    try {
        const auto& bytes = engines.bytes;
        engines.objects.processMemoryFile("document", reinterpret_cast<const char*>(bytes.data()),
                                          bytes.size());
        // Reads the page tree now, so that damage shows here. A PDF has at least one page: a
        // page tree that yields none is damaged beyond what a reader can use.
        DocumentShape::checkPageTree(engines.objects);
        if (engines.objects.getAllPages().empty()) {
            throw PDFError(PDFError::Reason::damaged);
        }
    } catch (const PDFError&) {
        throw;
    } catch (const QPDFExc& failure) {
        throw PDFError(failure.getErrorCode() == qpdf_e_password
                           ? PDFError::Reason::passwordProtected
                           : PDFError::Reason::damaged);
    } catch (const std::exception&) {
        throw PDFError(PDFError::Reason::damaged);
    }
}

// Poppler parses the catalog from the bytes each time it is asked for it, as it is for every page
// it interprets; a catalog made huge by one long string would cost its size again on every page.
// Kept as first read, every later fetch is a copy of it.
void keepCatalog(XRef& xref) {
    const Ref root{xref.getRootNum(), xref.getRootGen()};
    const Object catalog = xref.fetch(root);
    if (catalog.isDict()) {
        xref.setModifiedObject(&catalog, root);
    }
}

// Poppler reads the same bytes for interpretation.
void openInterpreter(DocumentEngines& engines) {
    PopplerRuntime::ensureReady();
    const auto& bytes = engines.bytes;
    auto* stream = new MemStream(reinterpret_cast<const char*>(bytes.data()), 0,
                                 static_cast<Goffset>(bytes.size()), Object(objNull));
    engines.interpreter = std::make_unique<PDFDoc>(stream); // owns the stream
    if (!engines.interpreter->isOk()) {
        throw PDFError(engines.interpreter->getErrorCode() == errEncrypted
                           ? PDFError::Reason::passwordProtected
                           : PDFError::Reason::damaged);
    }
    keepCatalog(*engines.interpreter->getXRef());
    engines.displayProfile = screenDisplayProfile(*engines.interpreter);
}

std::string randomMarkerPrefix() {
    static constexpr char digits[] = "0123456789abcdef";
    std::string prefix = "plr";
    for (auto byte : randomBytes(8)) {
        prefix += digits[byte >> 4];
        prefix += digits[byte & 0x0f];
    }
    return prefix + ".";
}

} // namespace

DocumentEngines::DocumentEngines(SharedBytes documentBytes)
    : bytes(std::move(documentBytes)), markerPrefix(randomMarkerPrefix()) {}

DocumentEngines::~DocumentEngines() = default;

PDFDocument::PDFDocument(SharedBytes bytes)
    : engines_(std::make_unique<DocumentEngines>(std::move(bytes))) {
    openObjects(*engines_);
    openInterpreter(*engines_);
}

PDFDocument::~PDFDocument() = default;

const SharedBytes& PDFDocument::bytes() const {
    return engines_->bytes;
}

std::size_t PDFDocument::pageCount() const {
    return engines_->objects.getAllPages().size();
}

QPDF& PDFDocument::objects() {
    return engines_->objects;
}

DocumentEngines& PDFDocument::engines() {
    return *engines_;
}

} // namespace pelorin
