/*
 * Checks the texts, counts and enabled flags that the contrast panel, the graphics panel and
 * Colors mode show. A test shapes the project in the fixture's host, calls start() to build a
 * workspace over it and, for the two check panels, runs a check whose answer the test supplies.
 * Panel states are snapshots made by of(), so a change to the host or the workspace shows up only
 * in a state taken after it. Expected sentences are written out in full, so rewording a panel
 * means changing them here too.
 */
#include "Pelorin/model/colour/ColorWorkspaceTexts.h"
#include "Pelorin/model/colour/ColorsModeState.h"
#include "Pelorin/model/colour/ContrastPanelState.h"
#include "Pelorin/model/colour/GraphicsPanelState.h"
#include "tests/colour_workspace/WorkspaceFixture.h"

#include <gtest/gtest.h>

namespace pelorin {
namespace {

using test::edit;
using test::instruction;
using test::projectWith;

// The four states of report and check, with the check button's title and the content area.
struct CheckState {
    bool report;
    bool checking;
    const char* title;
    PanelContent content;
};
const CheckState checkStates[] = {
    {false, false, "Check page contrast", PanelContent::placeholder},
    {false, true, "Check page contrast", PanelContent::waiting},
    {true, false, "Check again", PanelContent::results},
    {true, true, "Check again", PanelContent::results},
};

// Needs no workspace, since CheckControls works from plain values. The title follows the report
// alone and the enabled flag follows the check alone, but the content area needs both: a running
// check shows the waiting view only when there is no earlier report to keep on screen.
TEST(ColorPanelControls, FollowReportAndChecking) {
    for (const CheckState& c : checkStates) {
        const CheckControls controls = CheckControls::of(c.report, c.checking, 1);
        EXPECT_EQ(controls, (CheckControls{c.title, !c.checking, c.checking, "1 in this draft"}));
        EXPECT_EQ(CheckControls::content(c.report, c.checking), c.content);
    }
}

// The panels over a workspace whose next check answers with `made`.
class ColorPanels : public test::WorkspaceTest {
protected:
    // Read when the check runs, not when it is queued, because the lambda in SetUp captures
    // `this`. A test must therefore fill it before the work is run.
    ContrastResults made;

    void SetUp() override {
        // Later tests rely on these colours and pages: "t" draws on pages 1 and 2, "u" only on
        // page 3, and "g" has the grey of the graphic issue that names it.
        host.open = projectWith({instruction("t", "#777777", {1, 2}),
                                 instruction("u", "#888888", {3}), instruction("g", "#C8C8C8")});
        outcome = [this] { return made; };
        start();
    }
    // Runs one check to its end, so on return the report is in place and its first issue and first
    // graphic are selected. The results replace those of an earlier check.
    void checkWith(ContrastResults results) {
        made = std::move(results);
        workspace->check();
        settle();
    }
    ContrastPanelState text() const { return ContrastPanelState::of(*workspace); }
    GraphicsPanelState graphics() const { return GraphicsPanelState::of(*workspace); }
};

// Both panels through the four states of report and check: the controls row, the content area,
// and the text panel's "Add … to draft", which stays beside the previous report while a new check
// runs.
TEST_F(ColorPanels, EachPanelFollowsReportAndChecking) {
    // One issue per panel, each with an instruction behind it: #777777 on page 1 belongs to "t",
    // and the graphic names "g". That is why one row and one fix are expected whenever there is a
    // report.
    ContrastResults found;
    found.report.issues = {test::textIssue("1:0", 1, "#777777")};
    found.graphics.items = {test::graphicIssue(1, "#C8C8C8", {"g"})};
    for (const CheckState& c : checkStates) {
        SCOPED_TRACE(std::string(c.report ? "report" : "no report") +
                     (c.checking ? ", checking" : ""));
        // Starts each round on a workspace without a report, so the results of an earlier round
        // cannot leak into a "no report" state.
        start();
        if (c.report)
            checkWith(found);
        // Without settle() the check stays queued, which holds the workspace in the checking state
        // while both panels are read. With c.report set this is a second check, and the first
        // report is still shown.
        if (c.checking)
            workspace->check();
        const CheckControls controls{c.title, !c.checking, c.checking, "0 in this draft"};
        const ContrastPanelState shownText = text();
        const GraphicsPanelState shownGraphics = graphics();
        EXPECT_EQ(shownText.controls, controls);
        EXPECT_EQ(shownGraphics.controls, controls);
        EXPECT_EQ(shownText.content, c.content);
        EXPECT_EQ(shownGraphics.content, c.content);
        EXPECT_EQ(shownText.addAllTitle,
                  c.report ? std::optional<std::string>("Add 1 fix to draft") : std::nullopt);
        EXPECT_EQ(shownText.rows.size(), c.report ? 1u : 0u);
        EXPECT_EQ(shownGraphics.rows.size(), c.report ? 1u : 0u);
        // The order matters: with the workspace gone first, settle() can drain a check that is
        // still queued without publishing it, and the next round starts with nothing pending.
        workspace.reset();
        settle();
    }
}

// Follows a single fix through its life: offered after the check, added to the draft, taken out
// again, and finally shown while editing is closed.
TEST_F(ColorPanels, TextPanelCountsLinesAndFixes) {
    EXPECT_EQ(text().content, PanelContent::placeholder);
    EXPECT_FALSE(text().addAllTitle);

    ContrastResults one;
    one.report.issues = {test::textIssue("1:0", 1, "#777777", "Grey body text")};
    one.report.measuredLines = 120;
    checkWith(one);
    ContrastPanelState state = text();
    EXPECT_EQ(state.headline, "1 low-contrast line of 120");
    EXPECT_EQ(state.addAllTitle, "Add 1 fix to draft");
    EXPECT_TRUE(state.addAllEnabled);
    ASSERT_EQ(state.rows.size(), 1u);
    EXPECT_EQ(state.rows[0].caption, "Page 1 · 2.50:1, needs 4.5:1");
    ASSERT_TRUE(state.fix);
    ASSERT_EQ(state.fix->fixes.size(), 1u);
    // The colour comes from the fix itself, so the sentence is checked against its data without
    // tying the test to the exact shade the contrast search finds.
    EXPECT_EQ(state.fix->sentence,
              "Changes this text from #777777 to about " + state.fix->fixes[0].color + ".");
    // With one issue in the report, the fix of the selected issue and the fix of the whole report
    // must be the same list.
    EXPECT_EQ(workspace->fixAll(), state.fix->fixes);

    // Once the draft draws the line in the fixed colour, nothing is left to fix: the count and
    // the entry follow the changed draft.
    workspace->addToDraft(state.fix->fixes);
    EXPECT_EQ(text().addAllTitle, "Add 0 fixes to draft");
    EXPECT_TRUE(workspace->fixAll().empty());
    // resetInstruction() works on the selected instruction, so the id of the fix has to be
    // selected first. Removing that edit brings the original colour back, and the count goes from
    // 0 to 1 again.
    workspace->setSelected(state.fix->fixes[0].id);
    workspace->resetInstruction();
    EXPECT_EQ(text().addAllTitle, "Add 1 fix to draft");
    state = text();

    // Closing editing disables both ways of adding to the draft, but the fix is still described
    // and a check can still be started.
    host.editing = false;
    state = text();
    EXPECT_FALSE(state.addAllEnabled);
    EXPECT_FALSE(state.fix->addEnabled);
    EXPECT_TRUE(state.controls.checkEnabled);
}

TEST_F(ColorPanels, TextPanelWithoutFixesOrIssues) {
    ContrastResults none;
    // No instruction has the colour #00AA00, so neither issue gets a fix. They lie on different
    // pages because the sentence tested below depends on the page.
    none.report.issues = {test::textIssue("1:0", 1, "#00AA00"),
                          test::textIssue("2:0", 2, "#00AA00")};
    checkWith(none);
    // With issues but no fixes the entry stays, disabled and counting 0. It disappears only when
    // the report has no issues, as in the last step of this test.
    EXPECT_EQ(text().addAllTitle, "Add 0 fixes to draft");
    EXPECT_FALSE(text().addAllEnabled);
    // The two numbers are independent: 2 is the number of issues, and 0 is measuredLines, which
    // this report leaves unset.
    EXPECT_EQ(text().headline, "2 low-contrast lines of 0");

    // Without fixes, the draft decides which sentence shows: an edit of an instruction that
    // draws on the issue's page, not one used only elsewhere.
    const char* noMatch = "No editable color matches this text, so it needs a source edit. It "
                          "may use default black or a pattern.";
    EXPECT_EQ(text().fix->sentence, noMatch);
    // "u" draws on page 3 and the selected issue is on page 1, so this edit says nothing about the
    // issue's page.
    workspace->addToDraft({edit("u", "#000000")});
    EXPECT_EQ(text().fix->sentence, noMatch);
    // "t" draws on pages 1 and 2, so its edit counts for this issue on page 2, although its colour
    // #777777 is not the issue's colour.
    workspace->setSelectedIssue("2:0");
    workspace->addToDraft({edit("t", "#000000")});
    EXPECT_EQ(text().fix->sentence,
              "A fix for this page is already in the draft. Save it, validate, then check again.");
    EXPECT_TRUE(text().fix->fixes.empty());

    workspace->setSelectedIssue("9:9");
    EXPECT_FALSE(text().fix) << "an id the report does not hold selects nothing";

    // An empty report differs from no report: the panel states that nothing was found, and the
    // entry, the rows and the fix are absent.
    checkWith({});
    EXPECT_EQ(text().headline, "No low-contrast text found");
    EXPECT_FALSE(text().addAllTitle);
    EXPECT_TRUE(text().rows.empty());
    EXPECT_FALSE(text().fix);
}

TEST_F(ColorPanels, TextPanelNotes) {
    // `shape` fills in a fresh report for its case. Since each check replaces the previous
    // results, the notes of one case cannot show up in the next.
    struct Case {
        const char* name;
        std::function<void(ContrastReport&)> shape;
        std::vector<std::string> notes;
    };
    // Adds one line per listed page, repeats included. For {7, 2, 7} the note counts 3 lines but
    // names each page once and in ascending order: "pages 2, 7".
    const auto complexOn = [](std::vector<std::int64_t> pages) {
        return [pages](ContrastReport& report) {
            for (std::int64_t page : pages)
                report.complexBackgrounds.push_back(test::textIssue("x", page, "#777777"));
        };
    };
    const auto hidden = [](std::int64_t lines) {
        return [lines](ContrastReport& report) { report.hiddenLines = lines; };
    };
    const Case cases[] = {
        {"nothing", [](ContrastReport&) {}, {}},
        {"complex lines",
         complexOn({7, 2, 7}),
         {"3 lines sit over an image or gradient. Check these by eye on pages 2, 7."}},
        {"one complex line",
         complexOn({4}),
         {"1 line sits over an image or gradient. Check these by eye on pages 4."}},
        {"one hidden line",
         hidden(1),
         {"1 line has text that does not show on the page. This is normal for OCR layers; "
          "otherwise, check for hidden text."}},
        {"two hidden lines",
         hidden(2),
         {"2 lines have text that does not show on the page. This is normal for OCR layers; "
          "otherwise, check for hidden text."}},
        {"pages without text, unsorted",
         [](ContrastReport& report) {
             // These pages appear in the order of the report, 5 before 3, unlike the pages of
             // complex lines, which are sorted.
             report.pagesWithoutText = {5, 3};
         },
         {"Not measured, no selectable text: pages 5, 3. Text inside images cannot be recolored "
          "here."}},
        {"truncated",
         [](ContrastReport& report) { report.truncated = true; },
         {"The line limit was reached, so later text was not measured."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ContrastResults results;
        c.shape(results.report);
        checkWith(results);
        EXPECT_EQ(text().notes, c.notes);
    }
}

TEST_F(ColorPanels, GraphicsFactsNotice) {
    const char* older = "This project was inspected before graphics checks existed. Open the PDF "
                        "again to include them.";
    EXPECT_EQ(graphics().notice, std::nullopt);
    // The second argument holds the graphic facts, and std::nullopt means that none were recorded.
    // The notice follows host.open directly, so no new start() is needed after the project
    // changes.
    host.open = projectWith({}, std::nullopt);
    EXPECT_EQ(graphics().notice, older);
    host.open = projectWith({}, std::nullopt);
    PDFInspection reasoned = *host.open->inspection;
    reasoned.graphicsReason = "Graphic facts were left out of this large PDF.";
    host.open->inspection = reasoned;
    EXPECT_EQ(graphics().notice, "Graphic facts were left out of this large PDF.");
    // An empty reason counts as no reason, so the general sentence returns instead of a blank
    // notice. Having no project at all gives that sentence too.
    reasoned.graphicsReason = "";
    host.open->inspection = reasoned;
    EXPECT_EQ(graphics().notice, older);
    host.open.reset();
    EXPECT_EQ(graphics().notice, older);
}

TEST_F(ColorPanels, GraphicsPanelListsDecidesAndCounts) {
    ContrastResults results;
    // This graphic names no instruction and is a "widget", which selects the form field wording
    // for its title and its sentence.
    GraphicIssue border = test::graphicIssue(2, "#AAAAAA", {}, "widget");
    border.count = 2;
    results.graphics.items = {border, test::graphicIssue(1, "#C8C8C8", {"g"}),
                              test::graphicIssue(3, "#DDDDDD")};
    results.graphics.measured = 40;
    // Three drawings on pages 9, 4 and 9: the caption counts each drawing but lists the pages
    // sorted and once, as "4, 9".
    results.graphics.complex = {test::graphicIssue(9, "#111111"), test::graphicIssue(4, "#111111"),
                                test::graphicIssue(9, "#222222")};
    checkWith(results);
    // Rows keep the report's order, so page 2 comes before page 1. The check selected the first
    // row, which makes the decision below the one for the border.
    GraphicsPanelState state = graphics();
    EXPECT_EQ(state.headline, "3 to review, of 40 measured");
    EXPECT_EQ(state.rows[0].title, "Form field border, 2 shapes");
    EXPECT_EQ(state.rows[1].title, "Graphic");
    EXPECT_EQ(state.rows[0].caption, "Page 2 · 1.84:1, needs 3.0:1");
    EXPECT_EQ(state.decision->fix.sentence,
              "This border is drawn by the form field, so it is not in the color list. Rebuild "
              "the control under Document tools, or edit it in the source.");
    EXPECT_EQ(state.complexCaption,
              "3 drawings sit over mixed colors. Check by eye on pages 4, 9.");
    EXPECT_EQ(state.notListed, "Not listed: 0 straight rules, 0 panels behind text, 0 covered or "
                               "transparent drawings and 0 that match their surroundings.");

    // Moves the decision to the graphic that names "g", so there is an instruction to change and
    // therefore a fix.
    workspace->setSelectedGraphic(state.rows[1].id);
    state = graphics();
    ASSERT_EQ(state.decision->fix.fixes.size(), 1u);
    EXPECT_TRUE(state.decision->fix.addEnabled);
    host.editing = false;
    EXPECT_FALSE(graphics().decision->fix.addEnabled);
    host.editing = true;
    // `state` was taken while editing was open and is not touched by the toggling above, so its
    // fix can still be compared and added.
    EXPECT_EQ(state.decision->fix.sentence, "Changes #C8C8C8 to about " +
                                                state.decision->fix.fixes[0].color +
                                                " wherever these instructions draw.");
    // Once the draft holds the fixed colour, no fix remains. The sentence names both possible
    // causes, a missing instruction and a fix already in the draft.
    workspace->addToDraft(state.decision->fix.fixes);
    EXPECT_EQ(graphics().decision->fix.sentence,
              "No editable color matches this drawing, so it needs a source edit, or the fix is "
              "already in the draft.");

    // Dismissing marks the row but leaves it in its place in the list, and the button then offers
    // the way back.
    workspace->toggleDismissed(*workspace->graphic());
    state = graphics();
    EXPECT_EQ(state.rows[1].caption, "Page 1 · 1.84:1, needs 3.0:1 · Dismissed");
    EXPECT_EQ(state.decision->dismissTitle, "Restore to review");
    workspace->toggleDismissed(*workspace->graphic());
    EXPECT_EQ(graphics().decision->dismissTitle, "Dismiss as not meaningful");

    host.editing = false;
    state = graphics();
    EXPECT_FALSE(state.decision->dismissEnabled);
    EXPECT_TRUE(state.controls.checkEnabled);

    // The id has the usual form, but the report holds no #000000 graphic on page 1, so there is
    // nothing to decide on.
    workspace->setSelectedGraphic("1:graphic:#000000:#FFFFFF");
    EXPECT_FALSE(graphics().decision);
}

TEST_F(ColorPanels, GraphicsPanelSingularAndEmpty) {
    ContrastResults results;
    // A drawing over mixed colours is reported in its own caption and is not an item to review, so
    // the headline stays empty-handed and no decision is shown.
    results.graphics.complex = {test::graphicIssue(6, "#111111")};
    // Four different numbers reveal counters that get swapped. `unmeasured` feeds "covered or
    // transparent" and `invisible` feeds "match their surroundings"; the 1 also tests the singular
    // "rule".
    results.graphics.rules = 1;
    results.graphics.textPanels = 2;
    results.graphics.unmeasured = 3;
    results.graphics.invisible = 4;
    checkWith(results);
    const GraphicsPanelState state = graphics();
    EXPECT_EQ(state.headline, "Nothing below 3:1 to review");
    EXPECT_FALSE(state.decision);
    EXPECT_EQ(state.complexCaption, "1 drawing sits over mixed colors. Check by eye on pages 6.");
    EXPECT_EQ(state.notListed, "Not listed: 1 straight rule, 2 panels behind text, 3 covered or "
                               "transparent drawings and 4 that match their surroundings.");
}

TEST(ColorTexts, GraphicNamesAndRatios) {
    GraphicIssue issue = test::graphicIssue(1, "#C8C8C8");
    // The number of shapes is added only from 2 upwards, so counts of 0 and 1 both give the bare
    // name.
    for (const auto& [count, name] : std::vector<std::pair<std::int64_t, std::string>>{
             {0, "Graphic"}, {1, "Graphic"}, {4, "Graphic, 4 shapes"}}) {
        issue.count = count;
        EXPECT_EQ(ColorWorkspaceTexts::graphicName(issue), name);
    }
    // The value is rounded, not cut: 2.866 gives 2.87 instead of 2.86. A whole number is padded to
    // the requested decimals.
    EXPECT_EQ(ColorWorkspaceTexts::fixed(2.866, 2), "2.87");
    EXPECT_EQ(ColorWorkspaceTexts::fixed(3, 1), "3.0");
    EXPECT_EQ(ColorWorkspaceTexts::pages(std::vector<ContrastIssue>{}), "");
}

// Colors mode.
class ColorsModeView : public test::WorkspaceTest {
protected:
    ColorsModeState state() const { return ColorsModeState::of(*workspace); }
};

TEST_F(ColorsModeView, UnavailableAndEmptyViews) {
    // The project does have an instruction, which shows that a colorReason takes precedence over
    // the list. Its text becomes the description unchanged.
    host.open = projectWith({instruction("a", "#777777")});
    PDFInspection reasoned = *host.open->inspection;
    reasoned.colorReason = "This PDF's colours could not be listed.";
    host.open->inspection = reasoned;
    start();
    EXPECT_EQ(state().view, ColorsModeState::View::unavailable);
    EXPECT_EQ(state().title, "Color editing unavailable");
    EXPECT_EQ(state().description, "This PDF's colours could not be listed.");

    host.open = projectWith({});
    start();
    EXPECT_EQ(state().view, ColorsModeState::View::empty);
    EXPECT_EQ(state().title, "No supported solid-color instructions");
    // A missing project counts as empty, not as unavailable, and has no instruction to edit.
    host.open.reset();
    start();
    EXPECT_EQ(state().view, ColorsModeState::View::empty);
    EXPECT_FALSE(state().editor);
}

TEST_F(ColorsModeView, EditorOfTheSelectedInstruction) {
    // Two separate grounds for the approximation note: "k" has a CMYK space and "p" has the flag
    // set. "p" also has no pages.
    PDFColorInstruction cmyk = instruction("k", "#00A0E0", {2, 5});
    cmyk.space = "DeviceCMYK";
    PDFColorInstruction approximate = instruction("p", "#777777", {});
    approximate.approximate = true;
    // The only graphic fact belongs to "k" on page 2. "a" therefore has nothing to outline, while
    // "k" gets one marker although it affects pages 2 and 5.
    host.open = projectWith(
        {instruction("a", "#777777", {1, 3}), cmyk, approximate},
        std::vector<GraphicFact>{{"1", 2, "fill", {0, 0, 10, 10}, "#00A0E0", false, "k"}});
    start();
    ColorsModeState shown = state();
    const std::vector<ColorsModeState::Row> rows = ColorsModeState::rows(*workspace);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].title, "#777777 · Fill");
    EXPECT_EQ(rows[0].pages, "Page 1, 3");
    ASSERT_TRUE(shown.editor);
    EXPECT_EQ(shown.editor->headline, "Fill · DeviceRGB");
    EXPECT_FALSE(shown.editor->approximation);
    EXPECT_EQ(shown.editor->affects, "Affects pages 1, 3. Used by text or shapes the page map "
                                     "does not place, so nothing is outlined.");
    // #777777 has a relative luminance of about 0.1845, so against white the ratio is 1.05 /
    // 0.2345, or 4.48. That lies between 3 and 4.5 and selects the middle verdict.
    EXPECT_EQ(shown.editor->ratio, "4.48 : 1");
    EXPECT_EQ(shown.editor->verdict, "This pair reaches 3:1; normal text needs 4.5:1.");
    EXPECT_EQ(shown.editor->count, "0 color instructions in this draft");
    EXPECT_FALSE(shown.editor->resetEnabled);
    EXPECT_EQ(shown.editor->page, 1);

    // The draft colour now drives the ratio: #EEEEEE on white reaches only about 1.16:1.
    workspace->setReplacement("#eeeeee");
    shown = state();
    EXPECT_EQ(shown.editor->current, "#EEEEEE");
    EXPECT_EQ(shown.editor->verdict, "This pair is below 3:1.");
    EXPECT_EQ(shown.editor->count, "1 color instruction in this draft");
    EXPECT_TRUE(shown.editor->resetEnabled);
    // An unfinished colour cannot be measured, so ratio and verdict are absent instead of keeping
    // their last values.
    workspace->setReplacement("#12");
    EXPECT_FALSE(state().editor->ratio);
    EXPECT_FALSE(state().editor->verdict);

    // "a" still has its edit, but the reset follows the selected instruction, and "k" has none.
    workspace->setSelected("k");
    shown = state();
    EXPECT_TRUE(shown.editor->approximation);
    EXPECT_EQ(shown.editor->affects, "Affects pages 2, 5. Its shapes are outlined on the page.");
    EXPECT_EQ(shown.editor->markers.size(), 1u);
    EXPECT_FALSE(shown.editor->resetEnabled);

    workspace->setSelected("p");
    EXPECT_TRUE(state().editor->approximation);
    EXPECT_FALSE(state().editor->page);

    // Without a selection only the editor goes away; the view and its three rows remain.
    workspace->setSelected(std::nullopt);
    EXPECT_FALSE(state().editor);
    EXPECT_EQ(state().view, ColorsModeState::View::instructions);
    EXPECT_EQ(ColorsModeState::rows(*workspace).size(), 3u);
}

} // namespace
} // namespace pelorin
