#pragma once

#include "core/model/PDFEdits.h"

class QPDF;

namespace pelorin::engine {

class PageNumbers;

// The navigation edits: a whole new outline, flat bookmarks and a whole new page-label table.
//
// The outline's items are written in list order below their parents, all open, each with a
// destination [page /Fit]; an entry without a page keeps the destination (or action) of the
// existing bookmark it names. Flat bookmarks become the whole outline of a document that has
// none, and follow its top-level bookmarks otherwise. Page labels become the catalog's
// /PageLabels number tree. Titles and prefixes are text strings.
struct NavigationEdits {
    static void apply(QPDF& document, const PageNumbers& pages, const PDFEdits& edits);
};

} // namespace pelorin::engine
