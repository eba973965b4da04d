/*
 * Checks the rules that a bookmark outline and a table of page-label ranges must meet before they
 * are accepted. Each case runs a validate function and compares the sentence it fails with, or "no
 * failure", so the tests pin both the limit and the message. Outline cases are judged against an
 * inspection that supplies the page count and the bookmarks already in the PDF; label cases need
 * only a page count. Most rows sit on a limit or one step past it.
 */
#include "core/model/OutlineEntry.h"
#include "core/model/PageLabelRange.h"

#include "core/model/PDFInspection.h"

#include "tests/support/Sentence.h"

#include <gtest/gtest.h>

#include <functional>

namespace pelorin {
namespace {

// Too many bookmarks and duplicate ids share this sentence; a bad id, title or page gives the next
// one, and a parent fault the last.
const std::string countSentence = "Use at most 1,000 bookmarks with unique identifiers.";
const std::string destinationSentence = "Every bookmark needs a title and a valid destination. New "
                                        "bookmarks need a physical page number.";
const std::string parentSentence =
    "Bookmark parents must exist, without cycles or more than 32 levels.";

// A two-page PDF that already has the bookmarks "old" and "gone".
PDFInspection bookmarked() {
    PDFInspection inspection = PDFInspection::emptyState();
    inspection.pageCount = 2;
    inspection.outline = std::vector<OutlineEntry>{{"old", std::nullopt, "Old", 1},
                                                   {"gone", std::nullopt, "Gone", 2}};
    return inspection;
}

// Uses the two-page PDF unless a test passes another, so page 3 is past the end by default.
std::string outlineFailure(const std::vector<OutlineEntry>& outline,
                           const PDFInspection& inspection = bookmarked()) {
    return test::sentenceOf([&] { OutlineEntry::validate(outline, inspection); });
}

// Bookmark "b0" at the top, then each next one a child of the one before.
std::vector<OutlineEntry> chain(std::size_t length) {
    std::vector<OutlineEntry> outline;
    for (std::size_t index = 0; index < length; ++index) {
        std::optional<std::string> parent;
        if (index > 0)
            parent = "b" + std::to_string(index - 1);
        outline.push_back({"b" + std::to_string(index), parent, "Level", 1});
    }
    return outline;
}

TEST(OutlineEntryValidation, EachSingleFaultGivesItsSentence) {
    // A top-level new bookmark, an existing one kept where it points, and a child of the first.
    const std::vector<OutlineEntry> sound = {{"intro", std::nullopt, "Introduction", 1},
                                             {"old", std::nullopt, "Old", std::nullopt},
                                             {"sub", "intro", "Scope", 2}};
    using Mutation = std::function<void(std::vector<OutlineEntry>&)>;
    // Each mutation spoils one thing in a sound outline, which ties the sentence to that fault.
    // The bookmark "old" may lack a page because the PDF already has it, while "intro" is new and
    // may not. A parent must be in the submitted outline: "gone" exists only in the PDF and is
    // refused.
    const struct {
        const char* name;
        Mutation mutate;
        std::string sentence;
    } cases[] = {
        {"unchanged", [](auto&) {}, "no failure"},
        {"title of 500 characters", [](auto& o) { o[0].title = std::string(500, 't'); },
         "no failure"},
        {"id of 120 characters",
         [](auto& o) {
             o[0].id = std::string(120, 'i');
             // The child has to follow the new id; otherwise its parent would be missing and the
             // row would fail for that reason.
             o[2].parent = o[0].id;
         },
         "no failure"},
        {"duplicate id", [](auto& o) { o[2].id = "intro"; }, countSentence},
        {"empty id", [](auto& o) { o[0].id = ""; }, destinationSentence},
        {"id of 121 characters", [](auto& o) { o[0].id = std::string(121, 'i'); },
         destinationSentence},
        {"title of spaces", [](auto& o) { o[0].title = " \n "; }, destinationSentence},
        {"title of 501 characters", [](auto& o) { o[0].title = std::string(501, 't'); },
         destinationSentence},
        {"new bookmark without page", [](auto& o) { o[0].page.reset(); }, destinationSentence},
        {"page 0", [](auto& o) { o[0].page = 0; }, destinationSentence},
        {"page past the end", [](auto& o) { o[0].page = 3; }, destinationSentence},
        {"parent only in the PDF's outline", [](auto& o) { o[2].parent = "gone"; }, parentSentence},
        {"own parent", [](auto& o) { o[2].parent = "sub"; }, parentSentence},
        {"two parents of each other", [](auto& o) { o[0].parent = "sub"; }, parentSentence},
        {"first failing entry decides",
         [](auto& o) {
             // Two entries are at fault, a parent in the first and a title in the last. The parent
             // sentence wins because the first entry comes first, which rules out checking every
             // title before any parent.
             o[0].parent = "missing";
             o[2].title = "";
         },
         parentSentence},
    };
    for (const auto& c : cases) {
        // A new copy for each row keeps one mutation from leaking into the next.
        std::vector<OutlineEntry> outline = sound;
        c.mutate(outline);
        EXPECT_EQ(outlineFailure(outline), c.sentence) << c.name;
    }
}

TEST(OutlineEntryValidation, CountAndDepthLimits) {
    EXPECT_EQ(outlineFailure({}), "no failure");
    // An empty outline passes even when the PDF has no pages and no bookmarks.
    EXPECT_EQ(outlineFailure({}, PDFInspection::emptyState()), "no failure");
    // One top-level bookmark and 32 levels below it; one level more is refused.
    EXPECT_EQ(outlineFailure(chain(33)), "no failure");
    // Here b33 lies 33 levels below b0, one more than allowed.
    EXPECT_EQ(outlineFailure(chain(34)), parentSentence);

    std::vector<OutlineEntry> many;
    for (int index = 0; index < 1000; ++index)
        many.push_back({"m" + std::to_string(index), std::nullopt, "Entry", 1});
    EXPECT_EQ(outlineFailure(many), "no failure");
    // The new id is unique, so the count of 1,001 is the only thing that can be refused.
    many.push_back({"m1000", std::nullopt, "Entry", 1});
    EXPECT_EQ(outlineFailure(many), countSentence);
}

TEST(OutlineEntryValidation, NoPageIsAcceptedWithoutPages) {
    PDFInspection empty = bookmarked();
    empty.pageCount = 0;
    // With a page count of 0 even page 1 is past the end. The kept bookmark in the next check
    // names no page, so it has no range to satisfy.
    EXPECT_EQ(outlineFailure({{"x", std::nullopt, "X", 1}}, empty), destinationSentence);
    EXPECT_EQ(outlineFailure({{"old", std::nullopt, "Old", std::nullopt}}, empty), "no failure");
}

TEST(PageLabelRangeValidation, TableOfRanges) {
    const std::string perPage = "Use at most one label range per page.";
    const std::string rule = "Page-label ranges start on physical page 1, increase without "
                             "duplicates and use a positive start number.";
    // A range lists its first physical page, style letter, prefix and start number, in that order.
    // The style may be empty or one of D, r, R, a and A, and case matters, so "d" is refused. The
    // count is judged before the contents: one range for zero pages gives the per-page sentence,
    // although its page is also past the end. Two ranges for two pages pass the count, so there a
    // range on page 3 gives the general rule.
    const struct {
        const char* name;
        std::vector<PageLabelRange> ranges;
        std::int64_t pages;
        std::string sentence;
    } cases[] = {
        {"empty table", {}, 2, "no failure"},
        {"empty table without pages", {}, 0, "no failure"},
        {"one decimal range", {{1, "D", "", 1}}, 2, "no failure"},
        {"roman front matter, then decimal", {{1, "r", "", 1}, {2, "D", "", 1}}, 2, "no failure"},
        {"every style",
         {{1, "", "Cover", 1}, {2, "R", "", 1}, {3, "a", "", 1}, {4, "A", "", 1}},
         4,
         "no failure"},
        {"start 1,000,000", {{1, "D", "", 1'000'000}}, 1, "no failure"},
        {"prefix of 120 characters", {{1, "D", std::string(120, 'p'), 1}}, 1, "no failure"},
        {"three ranges for two pages",
         {{1, "D", "", 1}, {2, "D", "", 1}, {3, "D", "", 1}},
         2,
         perPage},
        {"a range without pages", {{1, "D", "", 1}}, 0, perPage},
        {"first range on page 2", {{2, "D", "", 1}}, 2, rule},
        {"two ranges on one page", {{1, "D", "", 1}, {1, "r", "", 1}}, 2, rule},
        {"unsorted", {{1, "D", "", 1}, {3, "D", "", 1}, {2, "D", "", 1}}, 3, rule},
        {"page past the end", {{1, "D", "", 1}, {3, "D", "", 1}}, 2, rule},
        {"lowercase d", {{1, "d", "", 1}}, 1, rule},
        {"other letter", {{1, "b", "", 1}}, 1, rule},
        {"start 0", {{1, "D", "", 0}}, 1, rule},
        {"start 1,000,001", {{1, "D", "", 1'000'001}}, 1, rule},
        {"prefix of 121 characters", {{1, "D", std::string(121, 'p'), 1}}, 1, rule},
    };
    for (const auto& c : cases) {
        // Ranges are checked against the page count alone, so no inspection is built.
        EXPECT_EQ(test::sentenceOf([&] { PageLabelRange::validate(c.ranges, c.pages); }),
                  c.sentence)
            << c.name;
    }
}

} // namespace
} // namespace pelorin
