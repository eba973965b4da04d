#pragma once

#include "core/model/PDFEdits.h"

class QPDF;

namespace pelorin::engine {

class PageNumbers;

// The document-wide edits of a draft.
//
// Title: the Info dictionary's /Title and the XMP dc:title (x-default), and the viewer preference
// /DisplayDocTitle true, so that a window shows the title rather than the file name. Language: the
// catalog's /Lang. PDF/UA part: pdfuaid:part in the XMP (with pdfuaid:rev 2024 for part 2),
// dc:title taken from the Info /Title when the packet has none, and /DisplayDocTitle true when
// there is a title. Structure tab order: /Tabs /S on
// every page. A document with a tag tree is declared /MarkInfo /Marked true whenever a draft is
// applied to it.
struct DocumentEdits {
    static void apply(QPDF& document, const PageNumbers& pages, const PDFEdits& edits);
};

} // namespace pelorin::engine
