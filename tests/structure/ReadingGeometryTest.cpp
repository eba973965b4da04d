#include "core/structure/ReadingGeometry.h"

#include "core/base/Text.h"
#include "tests/structure/PlanTesting.h"

#include <gtest/gtest.h>

#include <limits>

namespace pelorin {
namespace {

using namespace test;
using Bounds = std::optional<std::vector<double>>;

std::vector<std::pair<std::int64_t, std::int64_t>> pairs(const std::vector<TextRange>& ranges) {
    std::vector<std::pair<std::int64_t, std::int64_t>> result;
    for (const TextRange& range : ranges)
        result.emplace_back(range.location, range.length);
    return result;
}

TEST(ReadingGeometry, RectTakesTwoCornersInEitherOrder) {
    const PageRectangle expected{10, 20, 100, 50};
    EXPECT_EQ(ReadingGeometry::rect(std::vector<double>{10, 20, 110, 70}), expected);
    EXPECT_EQ(ReadingGeometry::rect(std::vector<double>{110, 70, 10, 20}), expected);
    const double infinity = std::numeric_limits<double>::infinity();
    const Bounds unusable[] = {
        std::vector<double>{10, 20, 10, 70},       std::vector<double>{10, 20, 110},
        std::vector<double>{10, 20, 110, 70, 0},   std::nullopt,
        std::vector<double>{10, 20, infinity, 70}, std::vector<double>{10, std::nan(""), 110, 70}};
    for (const Bounds& bounds : unusable)
        EXPECT_EQ(ReadingGeometry::rect(bounds), std::nullopt);
}

TEST(ReadingGeometry, FindsTextIgnoringWhiteSpaceInUtf16Positions) {
    // U+1F600 takes two UTF-16 units; U+2028 LINE SEPARATOR and a no-break space are white space.
    const std::u16string page = Text::toUtf16("\xF0\x9F\x98\x80 Hello\n  world \xE2\x80\xA8"
                                              "Hello\xC2\xA0world aaa");
    EXPECT_EQ(pairs(ReadingGeometry::occurrences(u"Hello world", page)),
              (std::vector<std::pair<std::int64_t, std::int64_t>>{{3, 13}, {18, 11}}));
    EXPECT_EQ(ReadingGeometry::uniqueRange(u"Hello world", page), std::nullopt);
    EXPECT_EQ(ReadingGeometry::uniqueRange(u"\U0001F600H", page), (TextRange{0, 4}));
    EXPECT_EQ(ReadingGeometry::uniqueRange(u"o  w", page), std::nullopt);
    // Overlapping occurrences: found once without overlap, yet not unique.
    EXPECT_EQ(ReadingGeometry::occurrences(u"aa", page).size(), 1u);
    EXPECT_EQ(ReadingGeometry::uniqueRange(u"aa", page), std::nullopt);
    EXPECT_EQ(ReadingGeometry::uniqueRange(u"aaa", page), (TextRange{30, 3}));
    for (const std::u16string_view blank : {u"", u" \n\t"}) {
        EXPECT_TRUE(ReadingGeometry::occurrences(blank, page).empty());
        EXPECT_EQ(ReadingGeometry::uniqueRange(blank, page), std::nullopt);
    }
    EXPECT_EQ(ReadingGeometry::uniqueRange(u"hello", page), std::nullopt); // case-sensitive
}

// One tag per mark ("t0", "t1", ...), all on page 1.
ReadingOverlayModel modelOf(const std::vector<PDFMark>& marks) {
    std::vector<PDFNode> nodes;
    std::map<std::string, std::vector<PDFMark>> byNode;
    for (std::size_t index = 0; index < marks.size(); ++index) {
        const std::string id = "t" + std::to_string(index);
        nodes.push_back(node(id, "P"));
        byNode[id] = {marks[index]};
    }
    auto inspection = tagged(std::move(nodes));
    inspection.nodeMarks = std::move(byNode);
    return {inspection, {}};
}

PDFMark textMark(const std::string& text, Bounds bounds = std::nullopt) {
    return {1, "text", text, std::move(bounds), {}};
}

// A text range laid out as a 10-high box from its location to its end.
std::vector<PageRectangle> layout(const TextRange& range) {
    return {PageRectangle{static_cast<double>(range.location), 0, static_cast<double>(range.length),
                          10}};
}

std::vector<std::string> placedIDs(const ReadingGeometry::PageRegions& placed) {
    std::vector<std::string> ids;
    for (const ReadingRegion& region : placed.regions)
        ids.push_back(region.id() + "@" + std::to_string(static_cast<int>(region.rects[0].x)));
    return ids;
}

const PageRectangle page{0, 0, 1000, 1000};

TEST(ReadingGeometry, RegionsComeFromBoundsOrUniquelyFoundText) {
    const auto model =
        modelOf({textMark("x", std::vector<double>{900, 900, 1100, 1100}),
                 textMark("Intro", std::vector<double>{-50, 0, -10, 10}), textMark("Intro"),
                 textMark("twice"), textMark("twice"), PDFMark{1, "image", "Intro", {}, {}},
                 textMark("gone"), PDFMark{2, "text", "Intro", {}, {}}});
    const auto placed = ReadingGeometry::regions(1, model, page, u"Intro twice", layout);
    // Clipped to the page; outside the page; found once; found once for two marks; not a text
    // mark; not on the page text. The mark of page 2 is not considered.
    EXPECT_EQ(placedIDs(placed), (Ids{"t0#0@900", "t2#0@0"}));
    EXPECT_EQ(placed.regions[0].rects[0], (PageRectangle{900, 900, 100, 100}));
    EXPECT_EQ(placed.unverified, 5);

    // Empty, outside the page, touching its edge only.
    const auto none = [](const TextRange&) {
        return std::vector<PageRectangle>{{0, 0, 0, 10}, {5, -20, 10, 10}, {1000, 0, 5, 5}};
    };
    const auto empty =
        ReadingGeometry::regions(1, modelOf({textMark("Intro")}), page, u"Intro", none);
    EXPECT_TRUE(empty.regions.empty());
    EXPECT_EQ(empty.unverified, 1);
}

TEST(ReadingGeometry, RepeatedTextsArePlacedBetweenTheirNeighbours) {
    // Exactly as many marks as occurrences: in order.
    EXPECT_EQ(placedIDs(ReadingGeometry::regions(1, modelOf({textMark("x"), textMark("x")}), page,
                                                 u"x A x", layout)),
              (Ids{"t0#0@0", "t1#0@4"}));
    // More marks than occurrences: each is placed only where one occurrence lies between its
    // placed neighbours; the last has none left after the second.
    const auto placed = ReadingGeometry::regions(
        1, modelOf({textMark("x"), textMark("A"), textMark("x"), textMark("x")}), page, u"x A x",
        layout);
    EXPECT_EQ(placedIDs(placed), (Ids{"t0#0@0", "t1#0@2", "t2#0@4"}));
    EXPECT_EQ(placed.unverified, 1);
    // Texts are placed in the order of their first mark: the repeated a's first, then the b's
    // between them.
    const auto interleaved = ReadingGeometry::regions(
        1, modelOf({textMark("a"), textMark("b"), textMark("a"), textMark("b"), textMark("b")}),
        page, u"a b a b", layout);
    EXPECT_EQ(placedIDs(interleaved), (Ids{"t0#0@0", "t1#0@2", "t2#0@4", "t3#0@6"}));
    // Without placed neighbours both occurrences fit, so none is placed.
    EXPECT_EQ(ReadingGeometry::regions(1, modelOf({textMark("x"), textMark("x"), textMark("x")}),
                                       page, u"x x", layout)
                  .unverified,
              3);
}

ReadingRegion region(const std::string& id, std::optional<std::string> tag,
                     std::vector<PageRectangle> rects) {
    return {{id, std::move(tag), std::nullopt, "P", PDFMark{}}, std::move(rects)};
}

TEST(ReadingGeometry, HitPicksTheSmallestRegionUnderThePoint) {
    const std::vector<ReadingRegion> regions{
        region("sect#0", "sect", {{0, 0, 100, 100}}),
        region("h#0", "h", {{200, 200, 5, 5}, {10, 10, 20, 10}}),
        region("h#1", "h", {{10, 10, 20, 10}}),
    };
    const auto idAt = [&](double x, double y) {
        const auto found = ReadingGeometry::hit({x, y}, regions);
        return found ? found->id() : "none";
    };
    EXPECT_EQ(idAt(15, 15), "h#0"); // the heading, not its larger section; first of its tag
    EXPECT_EQ(idAt(50, 50), "sect#0");
    EXPECT_EQ(idAt(100, 50), "none"); // right edge
    EXPECT_EQ(idAt(50, 100), "none"); // top edge
    EXPECT_EQ(idAt(0, 0), "sect#0");

    const std::vector<ReadingRegion> tied{region("a#0", "a", {{0, 0, 10, 10}}),
                                          region("untagged#0", std::nullopt, {{0, 0, 10, 10}})};
    EXPECT_EQ(ReadingGeometry::hit({5, 5}, tied), std::nullopt);
}

} // namespace
} // namespace pelorin
