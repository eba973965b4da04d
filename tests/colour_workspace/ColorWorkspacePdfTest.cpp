// The colour workspace over real PDFs: the check through the page layer, the outline of a
// low-contrast line on the page the canvas reads, and a whole round of fixing and saving.

#include "Pelorin/model/colour/ColorWorkspaceModel.h"
#include "Pelorin/model/colour/ContrastPanelState.h"
#include "Pelorin/model/colour/GraphicsPanelState.h"
#include "Pelorin/ui/colour/PageLayerContrast.h"
#include "Pelorin/ui/widgets/canvas/PDFCanvasSource.h"
#include "core/checks/Contrast.h"
#include "tests/colour_workspace/WorkspaceFixture.h"
#include "tests/support/ContentStream.h"
#include "tests/support/FixtureDocument.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace pelorin {
namespace {

// Each channel is the hex value over 255, 0x77 being 119 and 0xDD being 221, so the page is
// painted in the same colours that greyProject names as hex strings.
constexpr double grey = 119.0 / 255; // #777777, 4.48:1 on white
constexpr double pale = 221.0 / 255; // #DDDDDD, 1.36:1 on white

// One A4 page: a black heading, a grey body line and a pale bar of a chart, turned by `rotate`.
Bytes greyTextAndPaleBar(int rotate = 0) {
    // The page and the facts in greyProject describe the same drawing. Moving or recolouring
    // something here means changing the instruction or the graphic box there too.
    test::FixtureDocument document;
    test::ContentStream content;
    content.fillGray(0).text(72, 780, 18, "Quarterly figures");
    content.fillRgb(grey, grey, grey).text(72, 740, 12, "Grey body text under the heading");
    content.fillRgb(pale, pale, pale).fillRectangle(72, 500, 200, 40);
    auto page = document.addPage(content);
    // An upright page gets no /Rotate entry at all, so the default case covers a page without the
    // key and not one that says 0.
    if (rotate != 0)
        page.replaceKey("/Rotate", QPDFObjectHandle::newInteger(rotate));
    return document.bytes();
}

// The inspection's part the workspace reads, as the engine reports this page.
LocalProject greyProject(int rotate = 0) {
    // The ids given here are what the saved edits are looked up by at the end of a round, so a
    // rename has to reach those expectations as well.
    PDFColorInstruction text = test::instruction("c-text", "#777777");
    PDFColorInstruction bar = test::instruction("c-bar", "#DDDDDD");
    // The helper builds instructions that draw text. The bar has to be marked otherwise, so that
    // its colour is offered as a graphic and not as the source of a text line.
    bar.drawsText = false;
    // The fact holds corners where the drawing call takes a size: x 72 plus width 200 gives 272,
    // and y 500 plus height 40 gives 540.
    return test::projectWith(
        {test::instruction("c-black", "#000000"), text, bar},
        std::vector<GraphicFact>{{"g1", 1, "fill", {72, 500, 272, 540}, "#DDDDDD", false, "c-bar"}},
        greyTextAndPaleBar(rotate));
}

// Keeps the fake host and manual executor of the shared fixture but measures with the real page
// layer, so the PDF bytes are really read and rendered.
class ColorWorkspacePdf : public test::WorkspaceTest {
protected:
    // Stands in for the fixture's start(), whose measurer only records its arguments. Call it
    // after host.open is set, and follow check() with settle(), because the measuring waits in the
    // executor until then.
    void startMeasuring() {
        workspace =
            std::make_unique<ColorWorkspaceModel>(host, executor, PageLayerContrast::measure);
        // The connection belongs to the new model, so each call has to make it again. The counter
        // itself is not reset between calls.
        QObject::connect(workspace.get(), &ColorWorkspaceModel::closeRequested,
                         [this] { ++closes; });
    }
};

// Compares two ways to the same box: the outline the model computes for an issue, and the line box
// the canvas source reports for the same words. Agreement means the outline is drawn where the
// reader sees the text.
TEST_F(ColorWorkspacePdf, OutlineOfALowContrastLineIsItsBoxOnThePage) {
    // The quarter turn exposes a box computed in unrotated page space, which would still agree
    // with the canvas at 0 degrees.
    for (int rotate : {0, 90}) {
        SCOPED_TRACE(rotate);
        host.open = greyProject(rotate);
        startMeasuring();
        workspace->check();
        settle();
        ASSERT_EQ(workspace->error(), std::nullopt);
        ASSERT_TRUE(workspace->issue());
        // Copied, so the issue stays valid whatever the model does with its current one later.
        const ContrastIssue issue = *workspace->issue();
        EXPECT_EQ(issue.text, "Grey body text under the heading");

        // The page's text as the canvas reads it.
        const auto source = PDFCanvasSource::open(host.open->original);
        ASSERT_TRUE(source);
        // Issues count pages from 1 and the canvas source from 0, so page 1 is read at index 0.
        const CanvasPageText page = source->pageText(static_cast<int>(issue.page - 1));
        ASSERT_TRUE(page.source);
        // The model finds the issue's words in the page text and hands the range to the callback,
        // which turns it into boxes. The text and the boxes must come from the same page source,
        // or the range would point at other characters.
        const PageRects outline =
            ColorWorkspaceModel::rects(issue, page.source->text(), [&](const TextRange& range) {
                return page.source->rects(range);
            });

        // The line is found by its words and not by its position, because the heading is a line of
        // this page too.
        const auto line = std::find_if(
            page.lines.begin(), page.lines.end(), [&](const CanvasTextLine& candidate) {
                return page.text.mid(candidate.start, candidate.length).toStdString() == issue.text;
            });
        // Stops the test before the end iterator is dereferenced below.
        ASSERT_NE(line, page.lines.end());
        // One page with one rectangle: the issue covers a single line, so a second box would mean
        // the range ran into other text.
        ASSERT_EQ(outline.size(), 1u);
        ASSERT_EQ(outline.at(issue.page).size(), 1u);
        const PageRectangle& drawn = outline.at(issue.page)[0];
        // The edges are compared with a tolerance of 0.01 because both sides are floating-point
        // results that may round differently.
        EXPECT_NEAR(drawn.minX(), line->box.x0, 0.01);
        EXPECT_NEAR(drawn.minY(), line->box.y0, 0.01);
        EXPECT_NEAR(drawn.maxX(), line->box.x1, 0.01);
        EXPECT_NEAR(drawn.maxY(), line->box.y1, 0.01);
    }
}

// The round goes check, text fixes into the draft, graphic fix into the draft, save. Both panels
// read the same model, so the order of the two additions decides the order of the saved edits.
TEST_F(ColorWorkspacePdf, CheckAddTheFixesAndSave) {
    host.open = greyProject();
    startMeasuring();
    workspace->check();
    settle();
    ASSERT_EQ(workspace->error(), std::nullopt);
    const ContrastPanelState text = ContrastPanelState::of(*workspace);
    // Two lines of text were measured. Black passes and the grey at 4.48:1 just misses 4.5:1,
    // while the bar is no text and is not counted.
    EXPECT_EQ(text.headline, "1 low-contrast line of 2");
    ASSERT_EQ(text.addAllTitle, "Add 1 fix to draft");
    workspace->addToDraft(workspace->fixAll());

    const GraphicsPanelState graphics = GraphicsPanelState::of(*workspace);
    // The bar is the one graphic fact, and its 1.36:1 is below the 3:1 asked of graphics.
    EXPECT_EQ(graphics.headline, "1 to review, of 1 measured");
    ASSERT_TRUE(graphics.decision);
    // Checked before use, since the draft takes the whole list and the size expected after saving
    // rests on one fix here.
    ASSERT_EQ(graphics.decision->fix.fixes.size(), 1u);
    workspace->addToDraft(graphics.decision->fix.fixes);

    workspace->save();
    EXPECT_EQ(closes, 1);
    // value() throws when no draft colours were stored, so a save that closed without writing
    // fails here.
    const std::vector<ColorEdit> saved = host.open->edits.colors.value();
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0].id, "c-text");
    EXPECT_EQ(saved[1].id, "c-bar");
    // Only the limit is asserted and not the replacement colour, which leaves the choice of shade
    // free. Text needs 4.5:1 and the bar 3:1 against white.
    EXPECT_GE(*Contrast::ratio(saved[0].color, "#FFFFFF"), 4.5);
    EXPECT_GE(*Contrast::ratio(saved[1].color, "#FFFFFF"), 3.0);
}

// Small #9E9E9E text, 3 to 5.75 points, with words of one thin stroke: rendering blends them
// into the white page, so the measured colour of most lines drifts further from #9E9E9E than the
// nearest-colour match allows. Every line is still matched to the instruction that fills it.
TEST_F(ColorWorkspacePdf, ThinGreyTextIsMatchedToTheInstructionThatDrawsIt) {
    constexpr double thinGrey = 158.0 / 255; // #9E9E9E
    test::FixtureDocument document;
    test::ContentStream content;
    content.fillRgb(thinGrey, thinGrey, thinGrey);
    for (int line = 0; line < 60; ++line)
        content.text(72, 800 - 12.0 * line, 3 + 0.25 * (line % 12), "Thin grey note i . l , '");
    document.addPage(content);
    host.open = test::projectWith({test::instruction("c-grey", "#9E9E9E")},
                                  std::vector<GraphicFact>{}, document.bytes());
    startMeasuring();
    workspace->check();
    settle();
    ASSERT_EQ(workspace->error(), std::nullopt);
    const std::vector<ContrastIssue>& issues = workspace->report()->issues;
    ASSERT_FALSE(issues.empty());
    // The distance is the sum of the three channel differences. For #B2B2B2 it is 3 times 20, or
    // 60, which does not yet count as drifted; #B3B3B3 gives 63 and does.
    const auto fromGrey = [](const std::string& colour) {
        // A colour that does not parse is taken as black, which lies 474 away and so counts as
        // drifted.
        const std::uint32_t rgb = ColorWorkspaceModel::swatch(colour).value_or(0);
        int sum = 0;
        for (const int shift : {16, 8, 0})
            sum += std::abs(static_cast<int>((rgb >> shift) & 0xFF) - 0x9E);
        return sum;
    };
    const auto drifted = std::count_if(issues.begin(), issues.end(), [&](const ContrastIssue& i) {
        return fromGrey(i.foreground) > 60;
    });
    // Without at least one drifted line the loop below would pass on exact colour matches alone
    // and prove nothing about blended ones.
    ASSERT_GT(drifted, 0) << "the fixture shows the drift";
    for (const ContrastIssue& issue : issues) {
        const std::vector<ColorEdit> fixes = workspace->fix(issue);
        // No fix would mean the line found no instruction, and the check has to stop before the
        // first element is read.
        ASSERT_EQ(fixes.size(), 1u) << issue.id << " measured " << issue.foreground;
        EXPECT_EQ(fixes[0].id, "c-grey");
    }
    // The title counts lines and not instructions: the number is that of the issues, although
    // their fixes all name c-grey.
    EXPECT_EQ(ContrastPanelState::of(*workspace).addAllTitle,
              "Add " + std::to_string(issues.size()) + " fixes to draft");
}

// Three bytes that are no PDF make the real measurer fail. The failure has to end the check with a
// sentence and no report, or the panel would go on waiting.
TEST_F(ColorWorkspacePdf, UnreadableBytesSayWhy) {
    host.open = test::projectWith({}, std::vector<GraphicFact>{}, Bytes{'n', 'o', 't'});
    startMeasuring();
    workspace->check();
    settle();
    EXPECT_EQ(workspace->error(), "This PDF could not be read for contrast checking.");
    EXPECT_FALSE(workspace->checking());
    EXPECT_FALSE(workspace->report());
}

} // namespace
} // namespace pelorin
