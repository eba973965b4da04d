#pragma once

#include "core/model/OutlineEntry.h"
#include "core/model/PDFEdits.h"
#include "core/structure/ReadingTag.h"

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace pelorin {

struct PDFInspection;

// One proposed bookmark, from a heading tag. Identified by `id`.
struct HeadingProposal {
    std::string id;         // the heading tag's id
    std::int64_t level = 1; // 1 to 6
    std::string title;      // at most 500 characters
    std::int64_t page = 1;  // 1 to the page count

    bool operator==(const HeadingProposal&) const = default;
};

// Bookmarks proposed from the heading tags of a document.
struct HeadingOutlineProposal {
    std::vector<HeadingProposal> headings; // in reading order
    std::int64_t skipped = 0;              // headings without text or a page of the document
    std::int64_t alreadyBookmarked = 0;    // headings an existing bookmark already leads to

    bool operator==(const HeadingOutlineProposal&) const = default;
};

// Bookmarks from headings: the titles they take and how approved headings nest.
namespace HeadingOutline {

// A document of at most this many pages can go without bookmarks.
inline constexpr std::int64_t pageThreshold = 20;

// The text lines of a page (1-based), as the page shows them.
using PageLines = std::function<std::vector<std::string>(std::int64_t page)>;

// Every heading tag (H1 to H6) of the draft's reading order that has text and a page of the
// document and that no existing bookmark (same page, same title ignoring case) leads to yet,
// titled as its page shows it when `pageLines` is given. Never fails.
HeadingOutlineProposal proposal(const PDFInspection& inspection, const PDFEdits& edits,
                                const PageLines& pageLines = {});
// The number of headings `proposal` proposes for a document without bookmarks: the heading tags
// of `tags`, the draft's reading order (ReadingOrder::tags), that have text and a page of the
// document. Titles are not worked out.
std::int64_t proposable(const PDFInspection& inspection, const std::vector<ReadingTag>& tags);

// White space collapsed: split at every white-space character, joined with single spaces.
std::string clean(std::string_view text);

// The title for a heading: the first page line that reads the same ignoring case and everything
// but letters and numbers (so the title takes the page's accents and punctuation); else, for
// letter-spaced text of at least 4 pieces of which 70 % are one character, the pieces joined;
// else the heading text.
std::string readable(std::string_view text, const std::vector<std::string>& lines);

// Outline entries for the selected headings, each nested under the nearest earlier selected
// heading of a lower level, with fresh identifiers, each leading to its heading's page and to the
// heading itself (`element`), so that the repair writes a structure destination.
std::vector<OutlineEntry> approved(const HeadingOutlineProposal& proposal,
                                   const std::set<std::string>& selected);

} // namespace HeadingOutline

} // namespace pelorin
