#pragma once

#include "core/pdf/PageContent.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace pelorin {

class PDFDocument;
class TagOrder;

// A link annotation of a page, as a reader follows it.
struct PageLink {
    PageRect rect;        // its /Rect, in default user space
    std::string contents; // its /Contents, the link's description for people, in UTF-8
    std::string uri;      // the address of a /URI action; empty for any other link
    // The 0-based page of this document that its destination (/Dest, or the /D of a /GoTo
    // action, directly or by a named destination) shows; none for any other link.
    std::optional<std::size_t> page;

    friend bool operator==(const PageLink&, const PageLink&) = default;
};

// The links of one page.
struct PageLinks {
    static constexpr std::size_t maximumAnnotations = 10'000;

    // The /Link annotations of page `pageIndex` (0-based, below document.pageCount(); throws
    // std::out_of_range otherwise), hidden ones (flags Hidden or NoView) left out, at most the
    // first `maximumAnnotations` entries of /Annots looked at, in reading order: the links the
    // tag tree of `order` names (object references) in its order, then the others by position
    // (inPositionOrder). /Annots order is the order the writer happened to keep, which assistive
    // technology must not present as the reading order. Throws PDFError when the page's
    // annotations cannot be read at all.
    static std::vector<PageLink> of(PDFDocument& document, std::size_t pageIndex,
                                    const TagOrder& order);

    // `links` top to bottom and, on one line, left to right: a link whose vertical middle lies
    // within the height of the top link of a line belongs to that line.
    static void inPositionOrder(std::vector<PageLink>& links);
};

} // namespace pelorin
