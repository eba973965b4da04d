/*
 * Turns heading tags into bookmark proposals, and the approved proposals into nested outline
 * entries. A proposal run first gathers keys of page and title for the bookmarks the document will
 * have, then walks the tags in reading order. A tag must give a level, a text and a valid page;
 * its title is then matched to the page's own lines and its key looked up among the gathered ones.
 * The approval step takes the proposals in that same order, because nesting depends on which
 * selected headings came earlier.
 */
#include "core/checks/HeadingOutline.h"

#include "core/base/Text.h"
#include "core/base/Uuid.h"
#include "core/checks/TagText.h"
#include "core/checks/TextUnits.h"
#include "core/model/PDFInspection.h"
#include "core/structure/ReadingOrder.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <utility>

namespace pelorin {

namespace {

// Both sides of a comparison must go through this form. "2.1 Results" becomes "21results", so
// spacing and punctuation cannot keep a tag and its page line apart.
std::string comparisonForm(std::string_view text) {
    return TextUnits::filtered(Text::lowercased(text), [](char32_t c) {
        return TextUnits::isLetter(c) || TextUnits::isNumber(c);
    });
}

std::vector<std::string> piecesAtSpaces(std::string_view text) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start <= text.size()) {
        // When no space is left, find gives npos and min turns it into the text's end, so the last
        // piece is still taken and the next start ends the loop. Runs of spaces give no empty
        // pieces.
        const std::size_t space = std::min(text.find(' ', start), text.size());
        if (space > start) {
            pieces.emplace_back(text.substr(start, space - start));
        }
        start = space + 1;
    }
    return pieces;
}

// The level of a role "H1" to "H6": "H" and one character whose numeric value is 1 to 6.
std::optional<std::int64_t> headingLevel(const std::string& role) {
    const std::u32string points = Text::codePoints(role);
    if (points.size() != 2 || points[0] != U'H') {
        return std::nullopt;
    }
    // ICU gives numeric values to digits of other scripts and to fractions as well: a full-width 2
    // counts as level 2, while a one-half sign fails the whole-number test.
    const double value = u_getNumericValue(static_cast<UChar32>(points[1]));
    if (value == U_NO_NUMERIC_VALUE || value != std::floor(value) || value < 1 || value > 6) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(value);
}

// Existing bookmarks and proposed titles are compared through this one key, so page 3 with "Key
// Facts" and page 3 with "key facts" both give "3:key facts".
std::string bookmarkKey(std::int64_t page, std::string_view title) {
    return TextUnits::decimal(page) + ":" + Text::lowercased(HeadingOutline::clean(title));
}

// The keys of the bookmarks the document will have: the draft's outline when it replaces the
// whole outline, else the inspected outline and the added bookmarks.
std::set<std::string> existingBookmarks(const PDFInspection& inspection, const PDFEdits& edits) {
    const auto inspected = inspection.outline.value_or(std::vector<OutlineEntry>{});
    std::map<std::string, std::optional<std::int64_t>> pages;
    for (const auto& entry : inspected) {
        pages.try_emplace(entry.id, entry.page);
    }
    std::vector<OutlineEntry> entries = edits.outline.value_or(inspected);
    if (!edits.outline) {
        for (const auto& added : edits.bookmarks) {
            entries.push_back({Uuid::random().text(), std::nullopt, added.title, added.page});
        }
    }
    std::set<std::string> keys;
    for (const auto& entry : entries) {
        auto page = entry.page;
        // A draft entry without a page of its own borrows the page of the inspected entry with the
        // same id. If that has none either, the entry adds no key and holds back no heading.
        if (!page) {
            const auto found = pages.find(entry.id);
            page = found == pages.end() ? std::nullopt : found->second;
        }
        if (page) {
            keys.insert(bookmarkKey(*page, entry.title));
        }
    }
    return keys;
}

// The text, white space collapsed, and the page of a tag a bookmark can lead to; nothing for a
// tag without text or without a page of the document.
std::optional<std::pair<std::string, std::int64_t>> headingPlace(const ReadingTag& tag,
                                                                 const PDFInspection& inspection) {
    std::string text = HeadingOutline::clean(TagText::of(tag));
    const auto page = TagText::page(tag);
    if (text.empty() || !page || *page < 1 || *page > inspection.pageCount)
        return std::nullopt;
    return std::pair{std::move(text), *page};
}

} // namespace

HeadingOutlineProposal HeadingOutline::proposal(const PDFInspection& inspection,
                                                const PDFEdits& edits, const PageLines& pageLines) {
    const auto bookmarked = existingBookmarks(inspection, edits);
    HeadingOutlineProposal result;
    for (const auto& tag : ReadingOrder::tags(inspection, edits)) {
        const auto level = headingLevel(tag.role);
        if (!level) {
            continue;
        }
        const auto place = headingPlace(tag, inspection);
        if (!place) {
            ++result.skipped;
            continue;
        }
        const auto& [text, page] = *place;
        // The key below is built from this finished title, not from the raw tag text, since this
        // is the title an approved bookmark carries.
        const std::string title = Text::graphemePrefix(
            readable(text, pageLines ? pageLines(page) : std::vector<std::string>{}), 500);
        if (bookmarked.contains(bookmarkKey(page, title))) {
            ++result.alreadyBookmarked;
        } else {
            result.headings.push_back({tag.id, *level, title, page});
        }
    }
    return result;
}

std::int64_t HeadingOutline::proposable(const PDFInspection& inspection,
                                        const std::vector<ReadingTag>& tags) {
    // Applies the same two tests as the proposal loop; change them together or the count and the
    // proposals drift apart.
    return std::ranges::count_if(tags, [&](const ReadingTag& tag) {
        return headingLevel(tag.role) && headingPlace(tag, inspection);
    });
}

std::string HeadingOutline::clean(std::string_view text) {
    return Text::collapse(text);
}

std::string HeadingOutline::readable(std::string_view text, const std::vector<std::string>& lines) {
    const std::string wanted = comparisonForm(text);
    for (const auto& line : lines) {
        if (comparisonForm(line) == wanted) {
            return clean(line);
        }
    }
    const auto pieces = piecesAtSpaces(text);
    const auto single = std::ranges::count_if(
        pieces, [](const std::string& piece) { return Text::graphemeCount(piece) == 1; });
    // Whole-number form of the 70 % test: with 10 pieces, 7 single characters pass (70 >= 70) and
    // 6 do not. "R e s u l t s" becomes "Results"; word gaps are lost too, as the pieces carry no
    // sign of them.
    if (pieces.size() >= 4 && single * 10 >= static_cast<std::ptrdiff_t>(pieces.size()) * 7) {
        std::string joined;
        for (const auto& piece : pieces) {
            joined += piece;
        }
        return joined;
    }
    return std::string(text);
}

std::vector<OutlineEntry> HeadingOutline::approved(const HeadingOutlineProposal& proposal,
                                                   const std::set<std::string>& selected) {
    std::vector<std::pair<std::int64_t, std::string>> open; // (level, entry id)
    std::vector<OutlineEntry> entries;
    for (const auto& heading : proposal.headings) {
        if (!selected.contains(heading.id)) {
            continue;
        }
        // The stack holds the chain of selected ancestors, with levels rising strictly. For levels
        // 1, 3, 2 the 3 goes under the 1; the 2 then removes the 3 and also lands under the 1. An
        // empty stack means a top-level entry.
        while (!open.empty() && open.back().first >= heading.level) {
            open.pop_back();
        }
        OutlineEntry entry{Uuid::random().text(),
                           open.empty() ? std::nullopt : std::optional(open.back().second),
                           heading.title, heading.page, heading.id};
        open.emplace_back(heading.level, entry.id);
        entries.push_back(std::move(entry));
    }
    return entries;
}

} // namespace pelorin
