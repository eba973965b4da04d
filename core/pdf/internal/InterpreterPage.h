#pragma once

#include "core/pdf/PageContent.h"

#include <cstddef>

class Page;
class PDFRectangle;

namespace pelorin {

struct DocumentEngines;

// Poppler's page for page `pageIndex` of qpdf's page tree (0-based, below the page count): the
// same page object, normally at the same place in Poppler's page tree. Throws PDFError when
// Poppler cannot read that page.
Page& interpreterPage(DocumentEngines& engines, std::size_t pageIndex);

// A box of Poppler's page (its corners in either order) as a rectangle with x0 <= x1 and
// y0 <= y1; a coordinate that is not a number or is beyond a billion points is brought in.
PageRect pageRect(const PDFRectangle& box);

} // namespace pelorin
