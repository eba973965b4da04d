#pragma once

#include "core/base/Bytes.h"
#include "core/pdf/PDFDocument.h"
#include "engine/inspect/PageNumbers.h"

namespace pelorin::test {

// Opens `bytes` as the engine does and runs an object reader of the form
// `read(QPDF&, const PageNumbers&)` on them.
template <class Read> auto readObjects(const Bytes& bytes, Read read) {
    PDFDocument document{SharedBytes(Bytes(bytes))};
    return read(document.objects(), engine::PageNumbers(document.objects()));
}

} // namespace pelorin::test
