#include "engine/ops/HeadingLevels.h"

#include <gtest/gtest.h>

#include <string_view>
#include <utility>
#include <vector>

namespace pelorin {
namespace {

using engine::HeadingLevels;
using Heading = HeadingLevels::Heading;

TEST(HeadingLevels, ReadsASectionNumberAndItsDepth) {
    const struct {
        std::string_view text;
        int depth;
        std::string_view number;
    } cases[] = {
        {"3 Arrays", 1, "3"},
        {"3.1 Arrays", 2, "3.1"},
        {"3.1. Arrays", 2, "3.1"},
        {"3.1.1  Arrays of characters", 3, "3.1.1"},
        {"A.2 Tables", 2, "A.2"},
        {"5.7 (How) Does it run?", 2, "5.7"},
        {"3.1. 1st steps", 2, "3.1"},
        {"3 4 5", 0, ""},
        {"3. Arrays", 0, ""},   // a list item's number
        {"3.3", 0, ""},         // a number alone
        {"3.3x Arrays", 0, ""}, // no space after the number
        {"2023-03-06", 0, ""},  // a date
        {"1999 was a year", 0, ""},
        {"Chapter 1", 0, ""},
        {"Chapter 3. The Root Filesystem", 1, "3"}, // a chapter's label with its title
        {"Appendix B: Tables", 1, "B"},
        {"Chapter 3.", 0, ""},
        {"Chapters 3 and 4", 0, ""},
        {"A Tutorial", 0, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HeadingLevels::numberingDepth(c.text), c.depth) << c.text;
        EXPECT_EQ(HeadingLevels::sectionNumber(c.text), c.number) << c.text;
    }
}

TEST(HeadingLevels, KnowsAChaptersLabel) {
    const struct {
        std::string_view text;
        bool label;
    } cases[] = {{"Chapter 1", true},
                 {"CHAPTER 12", true},
                 {"Chapter1", true},
                 {" Appendix A ", true},
                 {"Chapter", false},
                 {"Chapter 1 Overview", false},
                 {"Chapters 1", false},
                 {"Appendix a", false},
                 {"1 Chapter", false},
                 {"CHAPTER ONE", true},
                 {"ONE", true},
                 {"Twenty-one", true},
                 {"forty two", true},
                 {"Twenty-", false},
                 {"One thing", false},
                 {"Oneself", false},
                 {"Chapter Twelfth", false}};
    for (const auto& [text, label] : cases) {
        EXPECT_EQ(HeadingLevels::chapterLabel(text), label) << text;
    }
}

TEST(HeadingLevels, GivesEachClassOfHeadingOneLevel) {
    const struct {
        std::string_view name;
        std::vector<std::pair<int, int>> headings; // {style rank, numbering depth}, no numbers
        std::vector<int> levels;
    } cases[] = {
        // Ranks 1, 2 and 4 in use: the bold rank 4 lies one level below the sections, and all
        // its siblings with it, where capping each against the one before gave 3, 4, 4.
        {"siblings share a level below a missing style",
         {{1, 1}, {2, 2}, {4, 3}, {4, 3}, {4, 3}, {2, 2}, {4, 3}, {3, 0}},
         {1, 2, 3, 3, 3, 2, 3, 3}},
        // Numbering depth rules over the style: "2.1" set in two sizes is one class.
        {"one level per numbering depth",
         {{1, 1}, {2, 2}, {3, 2}, {3, 3}, {2, 2}, {3, 3}},
         {1, 2, 2, 3, 2, 3}},
        // The first heading is H1 whatever its style, and its larger peers with it.
        {"the first heading is H1", {{3, 0}, {1, 0}, {2, 0}, {3, 0}}, {1, 1, 2, 3}},
        // "2.1" opens the document, so H1; under a chapter heading it lies below it.
        {"a section before any chapter", {{2, 2}, {1, 1}, {2, 2}}, {1, 1, 2}},
        // An appendix ("A Tables", no number read) or a preface set as the chapters are is at
        // their level, and its sections under it.
        {"appendix in the chapters' style",
         {{1, 1}, {2, 2}, {1, 0}, {2, 0}, {1, 1}},
         {1, 2, 1, 2, 1}},
        // A Sphinx subsubsection: unnumbered, set smaller than "1.2.1", lies below it, never
        // above; the unnumbered class set larger than the sections lies above them.
        {"unnumbered between numbered depths",
         {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 0}, {4, 3}, {5, 0}, {3, 2}},
         {1, 2, 3, 4, 5, 4, 5, 3}},
        // A class never lies more than one level below the heading before it.
        {"no level skipped", {{1, 0}, {3, 0}, {2, 0}, {3, 0}}, {1, 2, 2, 3}},
        // Numbering decides over size: "3" set smaller than "3.1" still lies above it.
        {"numbers over sizes", {{2, 1}, {1, 2}, {2, 1}, {1, 2}}, {1, 2, 1, 2}},
        // Four unnumbered styles set larger than the numbered ones put "2.1" sixth and "2.1.1"
        // seventh: below the sixth place a child still lies below its parent.
        {"numbered classes past the sixth place",
         {{6, 1}, {6, 2}, {6, 3}, {6, 2}, {1, 0}, {2, 0}, {3, 0}, {4, 0}},
         {1, 2, 3, 2, 1, 2, 3, 4}},
        {"at most H6",
         {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}},
         {1, 2, 3, 4, 5, 6, 6, 6}},
        {"none", {}, {}},
    };
    for (const auto& c : cases) {
        std::vector<Heading> headings;
        for (const auto& [rank, depth] : c.headings) {
            headings.push_back(Heading{rank, depth, {}});
        }
        EXPECT_EQ(HeadingLevels::of(headings), c.levels) << c.name;
    }
}

// A numbered section lies inside its parent, and so does every heading between it and the
// heading before it numbered in that parent: none of them is above the section, whatever its
// style, and still no level is skipped.
TEST(HeadingLevels, KeepsWhatLiesInsideASectionBelowIt) {
    const struct {
        std::string_view name;
        std::vector<Heading> headings;
        std::vector<int> levels;
    } cases[] = {
        // A figure's line set as large as a chapter's title, between "3.1.1" and "3.1.2".
        {"a line in a chapter's style between subsections",
         {{1, 1, "3"}, {2, 2, "3.1"}, {3, 3, "3.1.1"}, {1, 0, ""}, {3, 3, "3.1.2"}},
         {1, 2, 3, 3, 3}},
        {"between a chapter and its first section",
         {{1, 1, "3"}, {1, 0, ""}, {2, 2, "3.1"}, {2, 2, "3.2"}},
         {1, 2, 2, 2}},
        // A number out of sequence ("210" read off a plot's axis) is no chapter there either.
        {"a number out of sequence",
         {{1, 1, "3"}, {2, 2, "3.1"}, {3, 3, "3.1.1"}, {1, 1, "210"}, {3, 3, "3.1.2"}},
         {1, 2, 3, 3, 3}},
        // Headings set smaller than the section stay below it.
        {"an unnumbered subsection under a section",
         {{1, 1, "3"}, {2, 2, "3.1"}, {4, 0, ""}, {2, 2, "3.2"}},
         {1, 2, 3, 2}},
        // A part's title between chapters stays above them: chapters tell nothing.
        {"a part between chapters",
         {{2, 1, "1"}, {3, 2, "1.1"}, {1, 0, ""}, {2, 1, "2"}, {3, 2, "2.1"}},
         {1, 2, 1, 2, 3}},
        // A second article starts its numbering again under its own title.
        {"numbering started again",
         {{1, 0, ""}, {2, 1, "1"}, {3, 2, "1.1"}, {3, 2, "1.2"}, {1, 0, ""}, {3, 2, "1.1"}},
         {1, 2, 3, 3, 1, 2}},
        // Appendices after chapters: "A.2" follows "A.1" under appendix "A".
        {"appendix sections",
         {{1, 1, "9"}, {2, 2, "9.1"}, {1, 1, "A"}, {2, 2, "A.1"}, {1, 0, ""}, {2, 2, "A.2"}},
         {1, 2, 1, 2, 2, 2}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HeadingLevels::of(c.headings), c.levels) << c.name;
    }
}

} // namespace
} // namespace pelorin
