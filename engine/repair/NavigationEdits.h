#pragma once

#include "core/model/PDFEdits.h"
#include "engine/repair/TagElements.h"

class QPDF;

namespace pelorin::engine {

class PageNumbers;

// The navigation edits: a whole new outline, flat bookmarks and a whole new page-label table.
//
// The outline's items are written in list order below their parents, all open, each with a
// destination [page /Fit]. An entry that names the structure element it leads to (a heading it
// was made from) gets a go-to action instead, whose /SD is the structure destination
// [element /Fit] (ISO 32000-2, 12.3.2.3; PDF/UA-2 asks every destination inside a document to be
// one) and whose /D keeps [page /Fit] for readers of older PDF; an element that the written tag
// tree does not hold leaves the page destination alone. An entry without a page keeps the
// destination (or action) of the existing bookmark it names; given an element, that destination
// becomes the /D of a go-to action whose /SD is the element (an existing go-to action keeps its
// /D and gains the /SD). Flat bookmarks become the whole
// outline of a document that has none, and follow its top-level bookmarks otherwise. Page labels
// become the catalog's /PageLabels number tree, and an empty list removes it; without a list the
// document's own labels stay. Titles and prefixes are text strings.
struct NavigationEdits {
    // `elements`: the structure element of each tag or plan element id, as the tag tree is
    // written.
    static void apply(QPDF& document, const PageNumbers& pages, const PDFEdits& edits,
                      const TagElements& elements);
};

} // namespace pelorin::engine
