#pragma once

#include "core/model/PDFContentItem.h"

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace pelorin::engine {

// The heading styles of an untagged document, and the headings its text blocks hold.
//
// The body text is set in the size that most of the text is set in (the weighted median of the
// runs' sizes, BlockGeometry::size). A heading is set clearly larger (by 15%) in a size that
// holds less than a quarter of the text, or in bold at body size where most of the text is not
// bold; its style rank is 1 for the largest size, then the smaller sizes, then bold. A heading
// has at most three lines and ends where its style ends: the lines of a block are grouped where
// their size or weight changes, and a group set as a heading between groups that are not set so
// (larger than they are, or bold between text that is not) is a heading of its own wherever it
// stands in the block, so a chapter's title, its first section's title drawn in one block with
// it, and a bold title drawn inside a block of body text come apart from the text around them.
// Lines of one heading style that each open with a section number are a heading each. What ends
// a block is one more heading when it is set as one as a whole, and body text otherwise.
//
// Where a document sets its headings in a face that neither size nor weight tells from the body
// text (a sans face of the body's size, a medium cut), their numbers still do: a block of one
// line that opens with a section number ("2.14 New in version 3.10", "8 Font names database")
// and a capital, and ends in no stop, is a heading when another such line holds a number next to
// its own (the one before or after it at its depth, its parent's for a first one, or its own
// first section's), and not when it stands among others in a run of three or more, as the
// lines of a contents list do.
//
// No heading is: text of fewer than two letters (a page, list or section number alone, a drop
// capital, a label such as "2D") or a page number, a paragraph opened by a drop capital, a
// caption ("Figure 4.1. Boot screen", "Table F.17 ...") or a label ("Note", "Parameters:"), a cell
// of a table's row (text beside it on its line, or its own runs spread as cells are), or a bold
// line over text set further in, as a definition list sets its terms. A line in bold at body size
// is a heading only where it stands at the left edge of the text column around it (unless it
// stands apart from the text above it as a heading does), is no contents list's title and opens
// with no admonition's label ("NOTE: ..."), is not the header row over a table's row, and is no
// line of a listing (all of it in the fixed-pitch face of code, next to more text in that face:
// highlighting sets a listing's keywords, prompts and comments in bold). The
// runs of a line are read as one word where they touch, as a label spaced out a letter at a time
// is drawn.
class HeadingStyles {
public:
    // `bold`: the ids of the items set wholly in a bold face; `fixedPitch`: in the fixed-pitch
    // face of listings, set apart from the body text's.
    HeadingStyles(const std::vector<PDFContentItem>& items, const std::set<std::string>& bold,
                  const std::set<std::string>& fixedPitch);

    // The size the body text is set in; 0 when the document has no text.
    double body() const { return body_; }

    // A part of a text block: a heading of style rank `tier`, or body text.
    struct Piece {
        std::vector<std::string> ids; // the block's id for the whole block, else its runs' ids
        std::optional<int> tier;
        std::string reason; // why it is a heading
        std::string text;
    };

    // The pieces of text block `block` in reading order: one piece for the whole block unless it
    // opens with headings. `splittable`: its runs can be tagged apart; `beside`: other text
    // stands beside it on its line.
    std::vector<Piece> pieces(const PDFContentItem& block, bool splittable, bool beside) const;

    // Whether `piece` is a heading by its weight alone: bold at the body text's size.
    static bool boldOnly(const Piece& piece);

    // Whether text can be a heading by its words alone: two letters or more, no page number, no
    // caption and no label.
    static bool headingText(const std::string& text);

    // A section number alone: "3", "3.1", "3.1.", "A.2".
    static bool numberAlone(std::string_view text);

private:
    struct Group; // lines of one style

    void measureBody(const std::vector<PDFContentItem>& items);
    int tierOfSize(double size) const;
    bool headingSize(double size) const;
    bool numberedSize(double size, std::string_view text, std::size_t lines) const;
    static std::vector<Piece> splitAtNumbers(const PDFContentItem& block, std::vector<Piece> found,
                                             const std::set<std::string>& numbered);
    std::optional<Piece> groupHeading(const std::vector<Group>& groups, std::size_t at,
                                      bool afterHeading, bool letter, bool numbered) const;
    std::optional<Piece> asWhole(const PDFContentItem& block, const std::vector<Group>& groups,
                                 std::size_t from, bool beside) const;
    bool spread(const std::vector<const PDFContentItem*>& line) const;
    bool boldLine(const std::vector<const PDFContentItem*>& line) const;
    bool besideOther(const PDFContentItem& block, double middle, double x0, double x1) const;
    bool inRow(const PDFContentItem& block) const;
    bool setFurtherIn(const PDFContentItem& block, double left) const;
    bool inFromColumn(const PDFContentItem& block) const;
    bool overRow(const PDFContentItem& block) const;
    bool spacedAsHeading(const PDFContentItem& block) const;
    void findNumberedLines(const std::vector<const PDFContentItem*>& text);
    void findLetterGroups(const std::vector<const PDFContentItem*>& text);

    bool listingLine(const PDFContentItem& block, const std::vector<std::string>& ids,
                     const Group* before) const;

    const std::set<std::string>& bold_;
    const std::set<std::string>& fixedPitch_;
    double body_ = 0;
    bool boldStandsOut_ = false;        // most of the text is not bold
    std::vector<double> headingSizes_;  // rounded to half points, largest first
    std::vector<double> numberedSizes_; // a little larger than the body's, rounded alike
    // The left edge of the text block drawn after each one on its page, by block id.
    std::map<std::string, double> nextLeft_;
    // The text block drawn after each one on its page, by block id.
    std::map<std::string, const PDFContentItem*> next_;
    std::map<std::string, const PDFContentItem*> previous_; // the block drawn before, likewise
    std::map<std::int64_t, std::vector<const PDFContentItem*>> pageText_; // text items by page
    std::set<std::string> numberedLines_; // ids of blocks that are headings by their numbers
    std::set<std::string> numberedFirst_; // ids of blocks whose first line is one so
    // Blocks that open with a letter alone heading a group of terms, as an index's do.
    std::set<std::string> letterGroups_;
};

} // namespace pelorin::engine
