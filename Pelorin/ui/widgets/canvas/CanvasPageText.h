#pragma once

#include "core/pdf/PageContent.h"
#include "core/pdf/PageTextSource.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace pelorin {

// One line of a page's text: its characters in CanvasPageText::text and where it lies.
struct CanvasTextLine {
    int start = 0; // offset of its first character (UTF-16 code unit) in the page's text
    int length = 0;
    PageRect box; // default user space

    bool operator==(const CanvasTextLine&) const = default;
};

// A link of a page as a reader meets it.
struct CanvasLink {
    PageRect rect;           // default user space
    QString text;            // the text drawn under it, in reading order
    QString contents;        // its description (/Contents)
    QString uri;             // the web or other address it opens; empty for a link inside the PDF
    std::optional<int> page; // the 0-based page of this PDF it leads to

    bool operator==(const CanvasLink&) const = default;
};

// What one page of a canvas's document says to assistive technology: its text in reading order
// (lines joined by line feeds) and its links, read off the GUI thread.
struct CanvasPageText {
    std::uint64_t document = 0; // the CanvasDocument's serial number
    int page = 0;               // 0-based
    QString text;
    std::vector<CanvasTextLine> lines;
    std::vector<CanvasLink> links;
    // The same text with the box of every character, for locating ranges of it on the page;
    // null when the page has not been read.
    std::shared_ptr<const PageTextSource> source;
};

} // namespace pelorin
