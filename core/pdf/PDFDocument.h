#pragma once

#include "core/base/Bytes.h"

#include <cstddef>
#include <memory>

class QPDF;

namespace pelorin {

struct DocumentEngines;

// One PDF opened from its bytes: qpdf reads its objects, Poppler interprets its page content.
// The bytes are only read, never changed. Not thread-safe: use one PDFDocument per thread
// (several may share the same bytes).
class PDFDocument {
public:
    // Throws PDFError when the bytes are no readable PDF (also when its page tree yields no
    // page) or opening them needs a password.
    explicit PDFDocument(SharedBytes bytes);
    ~PDFDocument();
    PDFDocument(const PDFDocument&) = delete;
    PDFDocument& operator=(const PDFDocument&) = delete;

    const SharedBytes& bytes() const;

    // Number of pages in the page tree as qpdf reads it; page indices are 0-based below that.
    std::size_t pageCount() const;

    // The document's objects. Its warnings are discarded, never printed. The content collector
    // reads these objects next to Poppler's reading of the bytes: change them only after the
    // last collection, and open the changed PDF anew to inspect it.
    QPDF& objects();

    // The interpreters behind the document, for the sources of the page layer only
    // (core/pdf/internal/DocumentEngines.h).
    DocumentEngines& engines();

private:
    std::unique_ptr<DocumentEngines> engines_;
};

} // namespace pelorin
