#include "engine/repair/NavigationEdits.h"

#include "engine/inspect/PageNumbers.h"
#include "tests/support/PdfFixture.h"

#include <gtest/gtest.h>
#include <qpdf/QPDF.hh>

#include <string>
#include <vector>

namespace pelorin::engine {
namespace {

using test::PdfFixture;

struct Outline {
    // Each item's title, and /Count where it has one, following /First and /Next in tree order.
    std::vector<std::string> items;
    long long count = 0; // the outline dictionary's /Count
};

Outline written(const std::vector<OutlineEntry>& entries) {
    const auto source = PdfFixture::untaggedText();
    QPDF document;
    document.processMemoryFile("source", reinterpret_cast<const char*>(source.data()),
                               source.size());
    const PageNumbers pages(document);
    PDFEdits edits;
    edits.outline = entries;
    NavigationEdits::apply(document, pages, edits, {});

    auto outline = document.getRoot().getKey("/Outlines");
    Outline result{{}, outline.getKey("/Count").getIntValue()};
    std::vector<QPDFObjectHandle> pending{outline.getKey("/First")};
    while (!pending.empty()) {
        auto item = pending.back();
        pending.pop_back();
        if (!item.isDictionary()) {
            continue;
        }
        auto title = item.getKey("/Title").getUTF8Value();
        if (item.hasKey("/Count")) {
            title += " " + std::to_string(item.getKey("/Count").getIntValue());
        }
        result.items.push_back(title);
        pending.push_back(item.getKey("/Next"));
        pending.push_back(item.getKey("/First"));
    }
    return result;
}

// Children follow their parents in list order, and each item with items below counts them all
// (open).
TEST(NavigationEdits, LinksEachBookmarkBelowItsParentAndCountsWhatLiesBelow) {
    const auto outline = written({{"a", std::nullopt, "A", 1},
                                  {"b", "a", "B", 1},
                                  {"c", std::nullopt, "C", 1},
                                  {"d", "a", "D", 1},
                                  {"e", "b", "E", 1}});
    EXPECT_EQ(outline.items, (std::vector<std::string>{"A 3", "B 1", "E", "D", "C"}));
    EXPECT_EQ(outline.count, 5);
}

// A chain far deeper than any call stack holds frames for is written without recursion.
TEST(NavigationEdits, WritesAChainSixtyThousandDeep) {
    constexpr int depth = 60000;
    std::vector<OutlineEntry> chain;
    for (int level = 0; level < depth; ++level) {
        chain.push_back({std::to_string(level),
                         level == 0 ? std::nullopt : std::optional(std::to_string(level - 1)), "L",
                         1});
    }
    const auto outline = written(chain);
    ASSERT_EQ(outline.items.size(), static_cast<std::size_t>(depth));
    EXPECT_EQ(outline.items.front(), "L " + std::to_string(depth - 1));
    EXPECT_EQ(outline.items.back(), "L");
    EXPECT_EQ(outline.count, depth);
}

// The page-label tree after a draft's navigation edits, unparsed ("none" without one), on three
// pages that start out with labels i, ii, iii or with none.
std::string labelsAfter(bool labelled, const PDFEdits& edits) {
    const auto source = PdfFixture::untaggedText(3);
    QPDF document;
    document.processMemoryFile("source", reinterpret_cast<const char*>(source.data()),
                               source.size());
    if (labelled) {
        document.getRoot().replaceKey("/PageLabels",
                                      QPDFObjectHandle::parse("<< /Nums [ 0 << /S /r >> ] >>"));
    }
    const PageNumbers pages(document);
    NavigationEdits::apply(document, pages, edits, {});
    auto tree = document.getRoot().getKey("/PageLabels");
    return tree.isNull() ? "none" : tree.unparseResolved();
}

// A draft that leaves the labels alone keeps the file's own, or their absence; an empty table
// removes them rather than writing a tree without page index 0; a table is written in page order.
TEST(NavigationEdits, WritesPageLabelsOnlyWhenTheDraftHasATable) {
    PDFEdits bookmarksOnly;
    bookmarksOnly.bookmarks = {{"Start", 1}};
    PDFEdits emptied;
    emptied.pageLabels = std::vector<PageLabelRange>{};
    PDFEdits numbered;
    numbered.pageLabels = std::vector<PageLabelRange>{{3, "D", "A-", 2}, {1, "r", "", 1}};
    const std::string written = "<< /Nums [ 0 << /S /r >> 2 << /P (A-) /S /D /St 2 >> ] >>";
    const struct {
        const char* name;
        bool labelled;
        const PDFEdits& edits;
        std::string expected;
    } cases[] = {
        {"bookmarks only, no labels", false, bookmarksOnly, "none"},
        {"bookmarks only, labels", true, bookmarksOnly, "<< /Nums [ 0 << /S /r >> ] >>"},
        {"empty table, no labels", false, emptied, "none"},
        {"empty table, labels", true, emptied, "none"},
        {"a table, no labels", false, numbered, written},
        {"a table, labels", true, numbered, written},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(labelsAfter(c.labelled, c.edits), c.expected) << c.name;
    }
}

} // namespace
} // namespace pelorin::engine
