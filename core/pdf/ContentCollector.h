#pragma once

#include "core/pdf/ContentTokenizer.h"
#include "core/pdf/PageContent.h"

#include <cstddef>

namespace pelorin {

class PDFDocument;

// Bounds on the work for one page, so that a hostile file cannot make collection endless or
// unbounded in memory. Reaching any of them sets PageContent::truncated.
struct ContentLimits {
    std::size_t maxRecords = 1'000'000; // per list of PageContent (glyphs, paths, ...)
    // Operators followed on a page, each of which the collector keeps with its operands until
    // the page is done; a stream that would pass them is not interpreted at all.
    std::size_t maxFollowedOperators = 1'000'000;
    // Decoded bytes of the page's content and of the forms it draws; past them the page's
    // remaining content is skipped, and nothing of a stream over the limit is interpreted.
    std::size_t maxContentBytes = ContentTokenizer::maxContentBytes;
    std::size_t maxMarkedDepth = 256; // marked-content sequences open at once
    std::size_t maxFormDepth = 32;    // form XObjects drawn inside one another
    // Operators interpreted, counting every operator of each form XObject each time it is
    // drawn, and form XObjects drawn (each draw costs the interpreter far more than an
    // operator); past either the remaining content of the page is skipped.
    std::size_t maxOperators = 50'000'000;
    std::size_t maxFormDraws = 100'000;
};

// Collects what a page paints in a single pass of Poppler's interpreter over it: every
// character, path painting, image and colour setting, each with the operator that produced it
// (see PageContent.h for ids and coordinates) and the marked-content sequences around it.
//
// Each interpreted content stream (the page's, and each form XObject it draws) is tokenized
// with qpdf; Poppler reads a copy with a marker before each operator of interest, so that every
// callback is tied to its operator without a second pass. The document's bytes never change.
//
// What is recorded is the page's content as a viewer draws it: annotation appearances are not
// interpreted (the engine reads widgets and links from the annotations), nor are the cells of
// tiling patterns or the glyph procedures of Type 3 fonts; the groups of soft masks are
// interpreted, with their streams readied and counted like the page's, but nothing they draw is
// recorded; content hidden by optional content is not recorded.
struct ContentCollector {
    // The content of page `pageIndex` (0-based, below document.pageCount(); throws
    // std::out_of_range otherwise). Throws PDFError when the page cannot be read at all; damaged
    // content streams are interpreted as far as they go and listed in the PageContent: those
    // qpdf could not decode or tokenize in `unindexedStreams`, those it tokenized only by
    // recovering from syntax errors in `damagedStreams`.
    static PageContent collect(PDFDocument& document, std::size_t pageIndex,
                               const ContentLimits& limits = {});
};

} // namespace pelorin
