#include "core/base/CancellationError.h"
#include "core/checks/ContrastAudit.h"
#include "core/pdf/ContrastPageSource.h"
#include "tests/checks/FakeContrastPages.h"
#include "tests/support/ContentStream.h"
#include "tests/support/FixtureDocument.h"
#include "tests/support/Sentence.h"

#include <gtest/gtest.h>

namespace pelorin {
namespace {

using test::paint;

const auto neverCancelled = [] { return false; };

GraphicFact shape(std::int64_t page, std::string kind, std::vector<double> bounds,
                  std::optional<std::string> color, std::optional<std::string> colorID = {},
                  bool rule = false) {
    return {
        "s", page, std::move(kind), std::move(bounds), std::move(color), rule, std::move(colorID)};
}

// One 100 x 100 page: grey boxes at (10..20, 10..20) and (40..50, 10..20), a widget border
// (60..70, 10..20) in #AAAAAA, a #FAFAFA panel at (10..30, 60..80) and a blue box at
// (60..80, 60..80). Page space y runs up from the bottom row.
test::FakeContrastPages shapes() {
    test::FakeContrastPages pages;
    auto bitmap = test::whiteBitmap(100, 100);
    paint(bitmap, 10, 20, 80, 90, 0xC8C8C8);
    paint(bitmap, 40, 50, 80, 90, 0xC8C8C8);
    paint(bitmap, 60, 70, 80, 90, 0xAAAAAA);
    paint(bitmap, 10, 30, 20, 40, 0xFAFAFA);
    paint(bitmap, 60, 80, 20, 40, 0x0000FF);
    pages.pageLines = {{}, {}};
    pages.bitmaps[0] = bitmap;
    pages.bitmaps[1] = bitmap;
    return pages;
}

TEST(ContrastGraphics, MeasuresMergesAndCountsShapes) {
    auto pages = shapes();
    pages.text = [](std::size_t, const PageBox& box) {
        return box.x0 == 60 ? std::string("Label on the blue panel") : std::string(" \n");
    };
    const std::vector<GraphicFact> facts{
        shape(1, "stroke", {10, 10, 20, 20}, "#C8C8C8", "c1"),
        shape(1, "stroke", {50, 20, 40, 10}, "#C8C8C8", "c0"), // corners in another order
        shape(1, "widget", {60, 10, 70, 20}, "#AAAAAA"),
        shape(1, "fill", {10, 60, 30, 80}, "#FAFAFA"),   // the panel is the page colour
        shape(1, "fill", {60, 60, 80, 80}, "#0000FF"),   // under selectable text
        shape(1, "stroke", {10, 10, 20, 20}, "#00FF00"), // not painted there
        shape(1, "stroke", {0, 0, 100, 0}, "#000000", {}, true),
        shape(1, "stroke", {0, 0, 100}, "#000000"),         // three values: counted nowhere
        shape(1, "stroke", {10, 10, 20, 20}, std::nullopt), // no colour
        shape(7, "stroke", {10, 10, 20, 20}, "#C8C8C8"),    // no such page
    };
    const auto report = ContrastAudit::measureGraphics(pages, facts, {}, neverCancelled);
    ASSERT_EQ(report.items.size(), 2u);
    const auto& grey = report.items[0]; // lowest contrast first
    EXPECT_EQ(grey.id(), "1:graphic:#C8C8C8:#FFFFFF");
    EXPECT_NEAR(grey.ratio, 1.67, 0.01);
    EXPECT_EQ(grey.count, 2);
    EXPECT_EQ(grey.colorIDs, (std::vector<std::string>{"c0", "c1"}));
    EXPECT_EQ(grey.boxes, (std::vector<std::vector<double>>{{10, 10, 20, 20}, {50, 20, 40, 10}}));
    EXPECT_TRUE(report.items[1].isFormBorder());
    EXPECT_FALSE(grey.isFormBorder());
    EXPECT_EQ(report.measured, 3);
    EXPECT_EQ(report.invisible, 1);
    EXPECT_EQ(report.textPanels, 1);
    EXPECT_EQ(report.unmeasured, 2);
    EXPECT_EQ(report.rules, 1);
    EXPECT_TRUE(report.complex.empty());
    EXPECT_EQ(pages.renders, 1);
}

TEST(ContrastGraphics, EditedColourIsLookedForAndTextlessPanelsAreMeasured) {
    auto pages = shapes();
    const std::vector<GraphicFact> facts{shape(1, "fill", {60, 60, 80, 80}, "#FF0000", "blue")};
    const auto edited =
        ContrastAudit::measureGraphics(pages, facts, {{"blue", "#0000FF"}}, neverCancelled);
    EXPECT_EQ(edited.measured, 1);
    EXPECT_TRUE(edited.items.empty()) << "blue on white passes 3:1";
    const auto stale = ContrastAudit::measureGraphics(pages, facts, {}, neverCancelled);
    EXPECT_EQ(stale.unmeasured, 1);
}

TEST(ContrastGraphics, FailuresStopTheWholeMeasurement) {
    auto pages = shapes();
    const std::vector<GraphicFact> facts{shape(1, "stroke", {10, 10, 20, 20}, "#C8C8C8"),
                                         shape(2, "stroke", {10, 10, 20, 20}, "#C8C8C8")};
    EXPECT_THROW(ContrastAudit::measureGraphics(pages, facts, {}, [] { return true; }),
                 CancellationError);
    pages.bitmaps.erase(1);
    EXPECT_EQ(
        test::sentenceOf([&] { ContrastAudit::measureGraphics(pages, facts, {}, neverCancelled); }),
        ContrastAudit::unrenderableMessage);
}

TEST(ContrastGraphics, RealPageTextPanelsAndBorders) {
    test::ContentStream content;
    content.fillRgb(0, 0, 0.5).fillRectangle(72, 600, 228, 40);
    content.fillGray(1).text(80, 615, 18, "White on navy");
    content.fillRgb(200.0 / 255, 200.0 / 255, 200.0 / 255).fillRectangle(72, 400, 100, 50);
    test::FixtureDocument document;
    document.addPage(content);
    ContrastPageSource pages{SharedBytes(document.bytes())};
    const std::vector<GraphicFact> facts{shape(1, "fill", {72, 600, 300, 640}, "#000080"),
                                         shape(1, "fill", {72, 400, 172, 450}, "#C8C8C8")};
    const auto report = ContrastAudit::measureGraphics(pages, facts, {}, neverCancelled);
    EXPECT_EQ(report.textPanels, 1);
    ASSERT_EQ(report.items.size(), 1u);
    EXPECT_EQ(report.items[0].id(), "1:graphic:#C8C8C8:#FFFFFF");
}

PDFColorInstruction fill(std::string id, std::int64_t page, std::string color,
                         std::optional<bool> drawsText = {}) {
    return {std::move(id), {page}, "Fill", "DeviceRGB", std::move(color), drawsText, {}};
}

ContrastIssue textIssue(std::int64_t page, std::string foreground, double ratio, double required) {
    return {"x", page, "text", std::move(foreground), "#FFFFFF", ratio, required, required == 3};
}

TEST(ContrastFix, TextFindingsMapToTheNearestFillInstructions) {
    const std::vector<PDFColorInstruction> colors{
        fill("z", 1, "#787878"),
        fill("m", 1, "#787878"),
        fill("a", 1, "#999999"),
        fill("p2", 2, "#777777"),
        {"s", {1}, "Stroke", "DeviceRGB", "#777777", {}, {}}};
    // #777777 is 3 away from #787878: both #787878 fills, sorted by id; the stroke and the
    // other page never count.
    const auto edits = ContrastAudit::fix({textIssue(1, "#777777", 4.48, 4.5)}, colors);
    EXPECT_EQ(edits, (std::vector<ColorEdit>{{"m", "#767676"}, {"z", "#767676"}}));

    // Nearest fill 102 away: no target.
    EXPECT_TRUE(ContrastAudit::fix({textIssue(1, "#777777", 4.48, 4.5)}, {fill("a", 1, "#999999")})
                    .empty());
    // Fills known to paint text win over the others.
    EXPECT_EQ(ContrastAudit::fix({textIssue(1, "#777777", 4.48, 4.5)},
                                 {fill("near", 1, "#777777"), fill("text", 1, "#7A7A7A", true)}),
              (std::vector<ColorEdit>{{"text", "#767676"}}));
}

// Thin text renders lighter than the colour that draws it, past the distance limit: the line is
// matched to the instructions whose colour fills its text before the nearest colour is sought.
TEST(ContrastFix, ALineMatchesTheInstructionsThatFillItBeforeTheNearestColour) {
    const std::vector<PDFColorInstruction> colors{fill("grey", 1, "#9E9E9E", true),
                                                  fill("black", 1, "#000000", true),
                                                  fill("elsewhere", 2, "#9E9E9E", true)};
    ContrastIssue drifted = textIssue(1, "#B7B7B7", 2.0, 4.5);
    EXPECT_TRUE(ContrastAudit::fix({drifted}, colors).empty()) << "75 away from #9E9E9E";

    // Black and grey words: the fill nearest to the weakest word's rendered colour.
    drifted.fills = {"#000000", "#9e9e9e"};
    const auto edits = ContrastAudit::fix({drifted}, colors);
    ASSERT_EQ(edits.size(), 1u);
    EXPECT_EQ(edits[0].id, "grey");

    // Filled with a colour that no instruction sets (the initial black, a pattern): the nearest
    // colour within the limit, as before.
    drifted.fills = {"#123456"};
    EXPECT_TRUE(ContrastAudit::fix({drifted}, colors).empty());
    EXPECT_EQ(ContrastAudit::fix({textIssue(1, "#A0A0A0", 2.0, 4.5)}, colors).size(), 1u);
}

TEST(ContrastFix, MostDemandingFindingDecidesAndReachedColoursAreLeft) {
    const std::vector<PDFColorInstruction> colors{fill("c", 1, "#999999")};
    EXPECT_EQ(ContrastAudit::fix(
                  {textIssue(1, "#999999", 2.8, 3), textIssue(1, "#999999", 2.85, 4.5)}, colors),
              (std::vector<ColorEdit>{{"c", "#767676"}}));
    // The rendered colour differed from the instruction's, which already reaches the target.
    EXPECT_TRUE(
        ContrastAudit::fix({textIssue(1, "#AAAAAA", 2.3, 4.5)}, {fill("c", 1, "#767676")}).empty());
}

TEST(ContrastFix, GraphicFindingEditsItsInstructionsInListOrder) {
    GraphicIssue issue{1, "graphic", "#C8C8C8", "#FFFFFF", 1.67, 2, {"b", "a"}, {}};
    const std::vector<PDFColorInstruction> colors{fill("b", 1, "#C8C8C8"), fill("x", 1, "#C8C8C8"),
                                                  fill("a", 1, "#c8c8c8")};
    EXPECT_EQ(ContrastAudit::fix(issue, colors),
              (std::vector<ColorEdit>{{"b", "#949494"}, {"a", "#949494"}}));
}

} // namespace
} // namespace pelorin
