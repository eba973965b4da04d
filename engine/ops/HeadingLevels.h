#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pelorin::engine {

// The levels of a document's headings, worked out from the styles the document itself uses.
//
// Each heading comes with the rank of its style (1 for the largest size, higher for smaller
// sizes and for bold text at body size) and the depth of its section number (1 for "3",
// 2 for "3.1", 3 for "3.1.1", 0 when it has none). Headings of one numbering depth form one
// class whatever their size, and the numbered classes are ordered by depth, shallower first, so
// numbering decides over size. Unnumbered headings form a class per style: set in the usual
// style of a numbered class, they belong to its level (an appendix, a preface or a list of
// figures set as the chapters are); otherwise they take a level of their own, below the numbered
// classes set larger and above those set smaller, and by style among themselves. Classes are
// ordered 1, 2, ... in that order, and no heading lies deeper than H6. A numbered section lies
// inside its parent section, and so does every heading between it and the heading before it
// numbered in that parent ("3.1.4", or "3.1" itself, before "3.1.5"): such a heading is placed no
// higher than the section, whatever its style. Then, as ISO 14289-1 7.4.2 asks, the first
// heading is H1 and in reading order no heading lies more than one level below the one before it:
// each heading lies at most one level below its parent, the nearest heading before it of a class
// ordered above its own, so no deeper section is ever above its parent. Siblings share their
// parent and so their level.
struct HeadingLevels {
    struct Heading {
        int styleRank = 1;
        int numberingDepth = 0;
        std::string number; // its section number, as sectionNumber reads it
    };

    // The level (1 to 6) of each heading of `headings`, given in reading order.
    static std::vector<int> of(const std::vector<Heading>& headings);

    // The depth of the section number `text` starts with: "3 Arrays" 1, "3.1 Arrays" and
    // "3.1. Arrays" 2, "A.2 Tables" 2; 0 when it starts with none, with the number alone or
    // with a list item's number ("3. Arrays").
    static int numberingDepth(std::string_view text);

    // The section number `text` starts with, as numberingDepth reads it: "3.1" of "3.1. Arrays",
    // "A.2" of "A.2 Tables", "B" of "Appendix B: Tables"; empty when it starts with none.
    static std::string sectionNumber(std::string_view text);

    // The text with each no-break space (U+00A0), which some producers set after a number or a
    // caption's word, read as a space.
    static std::string spaced(std::string_view text);

    // A chapter's label set apart from its title: "Chapter 1", "CHAPTER 12", "Appendix A" (with
    // or without the space, as some producers draw it), "CHAPTER ONE", or the spelled number
    // alone ("ONE") where the word "CHAPTER" above it is drawn apart.
    static bool chapterLabel(std::string_view text);
};

} // namespace pelorin::engine
