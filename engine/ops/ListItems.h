#pragma once

#include "core/model/PDFContentItem.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace pelorin::engine {

// The items of the lists of a page, read from the labels that open them: a bullet or a number
// at the start of a line ("•", "–", "1.", "a)", "(iv)"), or a bullet drawn apart from the text
// (a small shape drawn with paths, content items of kind "mark", or a small image) just left of
// a line's start.
//
// A block of text drawn as one piece may hold several items: it is split before each line that
// opens with a label of the same kind as its first line's, or with a bullet or a drawn mark, so
// that each item is one list item (ISO 32000-1 14.8.4.3.3, LI). Lines without a label continue
// the item above them. An item's left edge (of its label) ranks its nesting: items set further
// right than the one before them are a list inside it.
//
// A drawn mark labels a line when it is no larger than about the line's height, stands left of
// the line's start within three of its heights, at the height of the line, and another mark of
// the page stands at the same left edge (a bullet repeats down a list; an icon beside one
// paragraph does not).
class ListItems {
public:
    struct Item {
        std::vector<std::string> ids;   // its text: the runs of its lines, or the whole block
        std::vector<std::string> marks; // the bullet drawn apart that labels it, if any
        double left = 0;                // the left edge of its label, in points
        double height = 0;              // the height of its first line, in points
        bool labelled = true; // false for the lines before the first label, which are no item
    };

    // `whole`: the ids of blocks held together with other content, which are never split.
    ListItems(const std::vector<PDFContentItem>& items, const std::set<std::string>& whole);

    // Text that opens with a label: a bullet, or a number, letter or roman numeral with "." or
    // ")", or in parentheses, followed by a space.
    static bool labelled(std::string_view text);

    // The item's label stands further right, or further left, than a label at `left` by more
    // than three quarters of its line's height: it opens a list inside that one's item, or
    // goes back out of it.
    static bool deeper(const Item& item, double left);
    static bool shallower(const Item& item, double left);

    // The block holds list items: its text opens with a label, or a drawn mark labels one of
    // its lines.
    bool starts(const PDFContentItem& block) const;

    // A mark or image that labels a line of a block, and goes with that block.
    bool labels(const std::string& id) const { return labelling_.contains(id); }
    // The ids of the marks that label lines of the block, top to bottom.
    std::vector<std::string> marksOf(const PDFContentItem& block) const;

    // The items of a block that starts a list item, in reading order; every run of the block,
    // and every mark labelling one of its lines, in exactly one of them. Lines before the first
    // line a mark labels are one unlabelled item.
    std::vector<Item> of(const PDFContentItem& block) const;

private:
    // The marks of a block, by the index of the line they label.
    std::map<std::string, std::map<std::size_t, const PDFContentItem*>> marks_;
    std::set<std::string> labelling_;
    const std::set<std::string>& whole_;
};

} // namespace pelorin::engine
