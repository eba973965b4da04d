#pragma once

#include "core/model/OutlineEntry.h"
#include "core/model/PageLabelRange.h"

#include <qpdf/QPDF.hh>

#include <cstddef>
#include <vector>

namespace pelorin::engine {

class PageNumbers;

// The outline (bookmarks) and the page labels of a document.
//
// Bookmark ids: an outline item is named "<obj> <gen>"; an item written as a direct dictionary
// (PDF requires indirect ones) by "@" and its 0-based position in outline order. The outline is
// listed in outline order (an item, then its children, then its next sibling); an item reached
// a second time ends the chain that reached it, so a looping outline is still a finite tree.
// Items deeper than `maximumDepth` and items past `maximumEntries` are left out. The page of an
// item is the page of its destination (/Dest, or the /D of a GoTo action; named destinations are
// looked up in the catalog's /Dests and in its /Names /Dests tree), else the page of the
// structure element it leads to; absent when it leads nowhere in this document. Its element is
// the structure element of its structure destination as DocumentDestinations reads it (the /SD
// of a go-to action, or a /Dest that starts with a structure element); absent when it leads to a
// page only.
//
// Page labels: one range per entry of the /PageLabels number tree that starts on a page of the
// document, ordered by page; a style other than D, r, R, a and A reads as no numbering.
struct NavigationReader {
    static constexpr int maximumDepth = 64;
    static constexpr std::size_t maximumEntries = 10'000;

    struct Result {
        std::vector<OutlineEntry> outline;
        std::vector<PageLabelRange> pageLabels;
    };

    // Throws qpdf's exceptions when the outline or the labels cannot be read at all.
    static Result read(QPDF& document, const PageNumbers& pages);

    // The catalog's /Outlines has a first item.
    static bool hasOutline(QPDF& document);
};

} // namespace pelorin::engine
