#pragma once

#include <cstddef>

class QPDF;

namespace pelorin {

// Bounded, iterative walks over the parts of a document's objects that qpdf's own helpers walk
// recursively (the page tree, for its page list and inherited attributes) or without noticing a
// loop (the outline, for its outline helper). Each walk visits every object at most once, so a
// hostile file can neither exhaust the stack nor make the walk endless: run them before handing a
// document to those helpers.
struct DocumentShape {
    // Far beyond any real page tree (a balanced tree of 1,000 pages is a few levels deep), and
    // shallow enough for qpdf's recursion on the smallest stack a worker thread has.
    static constexpr std::size_t maximumPageTreeDepth = 256;

    // Throws PDFError (damaged) with a sentence when the page tree nests more than
    // maximumPageTreeDepth levels of /Kids, or when a node with /Kids is reached twice (a /Kids
    // cycle, or a subtree shared by two parents). A page listed twice is left to qpdf.
    static void checkPageTree(QPDF& document);

    // Throws PDFError (damaged) with a sentence when an outline item is reached twice through
    // /First and /Next (items that loop, or are shared by two parents).
    static void checkOutline(QPDF& document);
};

} // namespace pelorin
