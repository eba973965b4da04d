#pragma once

#include <cstddef>

class Page;

namespace pelorin {

struct DocumentEngines;

// Poppler's page for page `pageIndex` of qpdf's page tree (0-based, below the page count): the
// same page object, normally at the same place in Poppler's page tree. Throws PDFError when
// Poppler cannot read that page.
Page& interpreterPage(DocumentEngines& engines, std::size_t pageIndex);

} // namespace pelorin
