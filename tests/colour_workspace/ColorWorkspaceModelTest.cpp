/*
 * Tests the workspace model behind the colour sheet: the working draft, Colors mode editing, the
 * contrast check and the outlines on the page. The draft is copied from the project at start() and
 * reaches the host again only through save(), while dismissed graphics change the project at once.
 * A check is queued on a manual executor, so a test decides when it runs and when its result is
 * delivered, which makes overlapping, cancelled and late runs repeatable. Both closing and
 * destroying the workspace cancel a running check.
 */
#include "Pelorin/model/colour/ColorWorkspaceModel.h"
#include "core/base/CancellationError.h"
#include "core/base/LocalError.h"
#include "tests/colour_workspace/WorkspaceFixture.h"

#include <gtest/gtest.h>

namespace pelorin {
namespace {

using test::edit;
using test::instruction;
using test::projectWith;

// "a" and "c" share a colour on purpose, so an edit has to be matched by instruction id and not by
// colour.
const std::vector<PDFColorInstruction> threeColors{
    instruction("a", "#777777"), instruction("b", "#999999"), instruction("c", "#777777", {2})};

class ColorDraft : public test::WorkspaceTest {
protected:
    // The saved edits must be in the project before start(), because the workspace takes its draft
    // from them when it is built.
    void SetUp() override {
        host.open = projectWith(threeColors);
        host.open->edits.colors = {edit("a", "#111111"), edit("b", "#222222")};
        start();
    }
};

TEST_F(ColorDraft, LoadsTheSavedDraftAndSelectsTheFirstInstruction) {
    EXPECT_EQ(workspace->edits(), workspace->savedEdits());
    EXPECT_EQ(workspace->edits().size(), 2u);
    EXPECT_EQ(workspace->selected(), "a");
    // current() gives the draft colour of an edited instruction and the original colour of one
    // without an edit: "a" has changed, "c" has not, although both began as #777777.
    EXPECT_EQ(workspace->current(threeColors[0]), "#111111");
    EXPECT_EQ(workspace->current(threeColors[2]), "#777777");
    EXPECT_EQ(workspace->drawnColors()[1].color, "#222222");
}

TEST_F(ColorDraft, ChangeIsASetOfEditsWhateverTheirOrder) {
    workspace->addToDraft({edit("a", "#111111")}); // moves "a" last
    EXPECT_EQ(workspace->edits().back().id, "a");
    EXPECT_FALSE(workspace->changed());

    // Traced from the draft b, a: this gives a, c, b. Resetting "a" leaves c, b; adding both saved
    // colours gives c, b, a; resetting "c" leaves b, a. The saved order is a, b, so only a
    // comparison that ignores order finds no change.
    workspace->addToDraft({edit("c", "#000000"), edit("b", "#333333")});
    EXPECT_TRUE(workspace->changed());
    workspace->resetInstruction(); // "a" is selected
    workspace->addToDraft({edit("b", "#222222"), edit("a", "#111111")});
    workspace->setSelected("c");
    workspace->resetInstruction();
    EXPECT_FALSE(workspace->changed()) << "back at the start after several changes";

    // With no real change, cancel() closes at once and never asks.
    workspace->cancel();
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(workspace->confirmCancel());
}

TEST_F(ColorDraft, CancelAsksOnlyAfterARealChange) {
    workspace->addToDraft({edit("c", "#000000")});
    const auto before = workspace->edits();
    // The first cancel() only raises the question. keepEditing() withdraws it with the draft
    // intact, and discard() closes without handing anything to the host.
    workspace->cancel();
    EXPECT_TRUE(workspace->confirmCancel());
    EXPECT_EQ(closes, 0);

    workspace->keepEditing();
    EXPECT_FALSE(workspace->confirmCancel());
    EXPECT_EQ(workspace->edits(), before);

    workspace->cancel();
    workspace->discard();
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(host.writes.empty());
}

// An unchanged draft is treated as done: the sheet closes, but the host gets no write.
TEST_F(ColorDraft, SavingUnchangedClosesWithoutWriting) {
    workspace->save();
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(host.writes.empty());
}

TEST_F(ColorDraft, SavingWritesTheWorkingDraft) {
    workspace->addToDraft({edit("c", "#000000")});
    workspace->save();
    ASSERT_EQ(host.writes.size(), 1u);
    EXPECT_EQ(host.writes[0], workspace->edits());
    EXPECT_EQ(closes, 1);
}

TEST_F(ColorDraft, RefusedSaveKeepsTheSheetTheSentenceAndEveryEdit) {
    struct Case {
        const char* name;
        bool editing;
        std::vector<ColorEdit> added;
        const char* sentence;
    };
    // The first two cases fail on the edit itself, an incomplete colour and an id the PDF does not
    // have. The third has a valid edit and fails because the host is closed for editing.
    // addToDraft() accepts all three, so the refusal comes from save().
    const Case cases[] = {
        {"incomplete colour",
         true,
         {edit("c", "#12")},
         "Choose unique color instructions from this PDF and use six-digit colors such as "
         "#18202B."},
        {"unknown instruction",
         true,
         {edit("zz", "#000000")},
         "Choose unique color instructions from this PDF and use six-digit colors such as "
         "#18202B."},
        {"editing closed", false, {edit("c", "#000000")}, "Editing is not available."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before start() and in each case, because the host outlives the workspace and would
        // keep the previous case's value. start() then reloads the saved draft without the edits
        // added before.
        host.editing = c.editing;
        start();
        workspace->addToDraft(c.added);
        const auto before = workspace->edits();
        workspace->save();
        EXPECT_EQ(workspace->error(), c.sentence);
        EXPECT_EQ(workspace->edits(), before);
        EXPECT_EQ(closes, 0);
        EXPECT_TRUE(host.writes.empty());
        // EXPECT does not stop the test, so after an unexpected close this keeps the following
        // cases from failing as well.
        closes = 0;
    }
}

TEST(ColorSwatch, ReadsSevenCharactersDigitByDigit) {
    struct Case {
        const char* text;
        std::optional<std::uint32_t> rgb;
    };
    // The first character is not examined, so "x000000" reads as black, but the length must be
    // exactly seven. The sign, the space and the "0x" are there because common number parsers
    // accept them, while here each of the six places must be a hex digit.
    const Case cases[] = {
        {"#18202B", 0x18202B},     {"#ffffff", 0xFFFFFF},      {"x000000", 0x000000},
        {"18202B", std::nullopt},  {"#18202B0", std::nullopt}, {"#18202G", std::nullopt},
        {"#+12345", std::nullopt}, {"# 12345", std::nullopt},  {"#0x1234", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColorWorkspaceModel::swatch(c.text), c.rgb) << c.text;
}

// Colors mode: the replacement field, the suggestion and the reset.
class ColorsModeEditing : public test::WorkspaceTest {
protected:
    // "a" is selected at the start. "b" shares its colour and usage on another page, "s" shares
    // the colour but is a stroke, and "d" has a different colour.
    void SetUp() override {
        host.open =
            projectWith({instruction("a", "#777777"), instruction("b", "#777777", {2}),
                         instruction("s", "#777777", {1}, "Stroke"), instruction("d", "#999999")});
        start();
    }
};

TEST_F(ColorsModeEditing, ReplacementIsUpperCasedAndTheOriginalRemovesTheEdit) {
    workspace->setReplacement("#abcdef");
    EXPECT_EQ(workspace->edits(), std::vector{edit("a", "#ABCDEF")});
    EXPECT_EQ(workspace->current(*workspace->color()), "#ABCDEF");

    workspace->setReplacement("#12"); // unfinished text is kept as typed
    EXPECT_EQ(workspace->edits(), std::vector{edit("a", "#12")});

    // Typing the original colour removes the edit instead of storing one that changes nothing, so
    // the draft is empty again.
    workspace->setReplacement("#777777");
    EXPECT_TRUE(workspace->edits().empty());
}

TEST_F(ColorsModeEditing, MatchingSuggestionChangesSameColourAndUsageOnly) {
    // With matching on, a suggestion for "a" also goes to "b" with the same new colour, although
    // "b" draws on page 2. "s" differs in usage and "d" in colour, so both stay out.
    workspace->setChangeMatching(true);
    workspace->suggest();
    ASSERT_EQ(workspace->edits().size(), 2u);
    EXPECT_EQ(workspace->edits()[0].id, "a");
    EXPECT_EQ(workspace->edits()[1].id, "b");
    EXPECT_EQ(workspace->edits()[0].color, workspace->edits()[1].color);
    EXPECT_NE(workspace->edits()[0].color, "#777777");
    EXPECT_FALSE(workspace->hasEdit("s"));
    EXPECT_FALSE(workspace->hasEdit("d"));
}

TEST_F(ColorsModeEditing, SuggestionEqualToTheOriginalRemovesTheEdit) {
    // #EEEEEE on black is about 18:1, far above the target of 3, so the first suggestion keeps it.
    // After the reset the start is #777777 at about 4.7:1, which also passes, and a suggestion
    // equal to the original leaves no edit.
    workspace->setReplacement("#EEEEEE");
    workspace->setTarget(3);
    workspace->setBackground("#000000"); // #777777 already reaches 3:1 on black
    workspace->suggest();
    // The suggestion starts from the draft colour, which reaches the target as it is.
    EXPECT_EQ(workspace->edits(), std::vector{edit("a", "#EEEEEE")});
    workspace->resetInstruction();
    workspace->suggest();
    EXPECT_TRUE(workspace->edits().empty());
}

TEST_F(ColorsModeEditing, UnreachableSuggestionSaysSoAndChangesNothing) {
    workspace->setReplacement("#ABCDEF");
    // Mid grey leaves no room for 7:1. #808080 has a luminance of about 0.216, so white reaches
    // only about 3.9:1 and black about 5.3:1.
    workspace->setBackground("#808080");
    workspace->setTarget(7);
    workspace->suggest();
    EXPECT_EQ(workspace->error(), "Enter valid RGB colors. This contrast target may be "
                                  "unreachable against the chosen background.");
    EXPECT_EQ(workspace->edits(), std::vector{edit("a", "#ABCDEF")});

    // On white the target can be reached, since black gives 21:1. The successful suggestion also
    // leaves no old error behind.
    workspace->setBackground("#FFFFFF");
    workspace->suggest();
    EXPECT_EQ(workspace->error(), std::nullopt);
}

TEST_F(ColorsModeEditing, ResetRemovesEveryEditOfTheInstruction) {
    // Both instructions get an edit, but only "a" is selected, so the reset must leave the edit of
    // "d" alone.
    workspace->addToDraft({edit("a", "#000000"), edit("d", "#000000")});
    workspace->resetInstruction();
    EXPECT_EQ(workspace->edits(), std::vector{edit("d", "#000000")});
    EXPECT_EQ(workspace->current(*workspace->color()), "#777777");
}

// The contrast check.
class ColorCheck : public test::WorkspaceTest {
protected:
    // Builds an answer with its issues and graphics on page 1, in the order given. The order
    // matters because a finished check selects the first of each.
    static ContrastResults results(std::vector<std::string> issueIDs,
                                   std::vector<std::string> graphicColors) {
        ContrastResults made;
        for (const std::string& id : issueIDs)
            made.report.issues.push_back(test::textIssue(id, 1, "#777777"));
        for (const std::string& color : graphicColors)
            made.graphics.items.push_back(test::graphicIssue(1, color));
        return made;
    }

    void SetUp() override {
        host.open = projectWith(
            threeColors, std::vector<GraphicFact>{{"f", 1, "fill", {0, 0, 5, 5}, {}, false, {}}});
        start();
    }
};

TEST_F(ColorCheck, MeasuresTheOutputWithItsSavedColoursElseTheOriginal) {
    workspace->check();
    settle();
    ASSERT_EQ(measured.size(), 1u);
    // There is no candidate yet, so the original is measured and no replaced colours are passed
    // along.
    EXPECT_EQ(measured[0].pdf, host.open->original);
    EXPECT_TRUE(measured[0].drawn.empty());
    ASSERT_EQ(measured[0].facts.size(), 1u);

    // The project is changed in place, without a new start(), so check() has to read the candidate
    // and the saved edits when it is called. "a" appears twice, and the later edit, #303030, is
    // the one that counts.
    host.open->candidate = SharedBytes(Bytes{'o', 'u', 't'});
    host.open->edits.colors = {edit("a", "#101010"), edit("b", "#202020"), edit("a", "#303030")};
    workspace->addToDraft({edit("b", "#999999")}); // the working draft is not what was drawn
    workspace->check();
    settle();
    ASSERT_EQ(measured.size(), 2u);
    EXPECT_EQ(measured[1].pdf, *host.open->candidate);
    EXPECT_EQ(measured[1].drawn,
              (std::map<std::string, std::string>{{"a", "#303030"}, {"b", "#202020"}}));
}

TEST_F(ColorCheck, SuccessSelectsTheFirstIssueAndGraphic) {
    outcome = [] { return results({"1:0", "1:1"}, {"#C8C8C8", "#D0D0D0"}); };
    workspace->check();
    // check() only queues the work, so the workspace reports checking until settle() runs it and
    // delivers the result.
    EXPECT_TRUE(workspace->checking());
    settle();
    EXPECT_FALSE(workspace->checking());
    EXPECT_EQ(workspace->selectedIssue(), "1:0");
    EXPECT_EQ(workspace->selectedGraphic(), "1:graphic:#C8C8C8:#FFFFFF");

    // A later check without findings must clear both selections, or they would name entries the
    // new report does not have.
    outcome = [] { return results({}, {}); };
    workspace->check();
    settle();
    EXPECT_EQ(workspace->selectedIssue(), std::nullopt);
    EXPECT_EQ(workspace->selectedGraphic(), std::nullopt);
}

TEST_F(ColorCheck, FailedOrCancelledRunKeepsThePreviousResults) {
    outcome = [] { return results({"1:0", "1:1"}, {"#C8C8C8"}); };
    workspace->check();
    settle();
    // Selects the second issue, so that a kept selection can be told from the default one, which
    // would be "1:0".
    workspace->setSelectedIssue("1:1");

    // The message of the LocalError becomes the workspace's error line, while the report, the
    // graphics and the selection stay as they were.
    outcome = []() -> ContrastResults {
        throw LocalError("A page could not be rendered for contrast checking.");
    };
    workspace->check();
    settle();
    EXPECT_EQ(workspace->error(), "A page could not be rendered for contrast checking.");
    EXPECT_FALSE(workspace->checking());
    EXPECT_EQ(workspace->report()->issues.size(), 2u);
    EXPECT_EQ(workspace->selectedIssue(), "1:1");
    EXPECT_EQ(workspace->graphics()->items.size(), 1u);

    // Cancels from inside the run, as if the user had stopped it halfway. If the cancellation did
    // not arrive, the run would return an empty result, and the two issues expected below would be
    // gone. A CancellationError ends the check without an error line.
    outcome = [this]() -> ContrastResults {
        workspace->cancelCheck();
        if (lastCancelled())
            throw CancellationError();
        return {};
    };
    workspace->check();
    EXPECT_EQ(workspace->error(), std::nullopt) << "a new check clears the error line";
    settle();
    EXPECT_EQ(workspace->error(), std::nullopt);
    EXPECT_FALSE(workspace->checking());
    EXPECT_EQ(workspace->selectedIssue(), "1:1");
    EXPECT_EQ(workspace->report()->issues.size(), 2u);
}

TEST_F(ColorCheck, OnlyTheNewestRunOfAnOpenSheetPublishes) {
    outcome = [] { return results({"old"}, {}); };
    workspace->check();
    // The second check does not take the first out of the queue, so both runs will finish and the
    // workspace must tell them apart.
    workspace->check();
    ASSERT_EQ(executor.pending(), 2u);
    executor.runLast(); // the newer run ends first
    deliver();
    EXPECT_FALSE(workspace->checking());
    // `outcome` is read when a run executes, so the older run, executed last, answers "stale". Its
    // result must be dropped although it arrives after the newer one.
    outcome = [] { return results({"stale"}, {}); };
    executor.runNext();
    deliver();
    EXPECT_EQ(workspace->report()->issues[0].id, "old");

    workspace->check();
    // Taken before save(), to keep hold of the flag of the run that closing is expected to cancel.
    const auto flag = workspace->checkCancellation();
    workspace->save(); // nothing changed: closes
    EXPECT_TRUE(flag->isCancelled()) << "closing stops the running check";
    settle();
    EXPECT_TRUE(workspace->checking()) << "the closed sheet takes no result";
    EXPECT_EQ(workspace->report()->issues[0].id, "old");
}

TEST_F(ColorCheck, DestroyingTheWorkspaceCancelsItsCheck) {
    workspace->check();
    // The flag is shared, so it can still be read after the workspace is gone. That also lets the
    // queued work see the cancellation without touching the workspace.
    const auto flag = workspace->checkCancellation();
    workspace.reset();
    EXPECT_TRUE(flag->isCancelled());
    settle(); // the finished work finds no workspace
    // The work itself still ran and was measured once; only its delivery had no receiver.
    EXPECT_EQ(measured.size(), 1u);
}

TEST_F(ColorCheck, NoProjectNoCheck) {
    // The workspace is rebuilt without a project. check() then returns without queuing work, so it
    // cannot get stuck in the checking state.
    host.open.reset();
    start();
    workspace->check();
    EXPECT_FALSE(workspace->checking());
    EXPECT_EQ(executor.pending(), 0u);
}

TEST_F(ColorCheck, FixStartsFromTheReportAndTheDraft) {
    host.open = projectWith({instruction("t", "#777777")});
    start();
    const ContrastIssue kept = test::textIssue("9:9", 1, "#777777");
    // Without a report the issue goes alone.
    const auto alone = workspace->fix(kept);
    ASSERT_EQ(alone.size(), 1u);
    EXPECT_EQ(alone[0].id, "t");

    outcome = [] {
        ContrastResults made;
        // Two issues with the same page and colour but different required ratios, 3 and 7. One
        // instruction draws both, so a fix made for 3 alone would leave the second issue failing.
        auto large = test::textIssue("1:0", 1, "#777777");
        large.required = 3;
        auto strict = test::textIssue("1:1", 1, "#777777");
        strict.required = 7;
        made.report.issues = {large, strict};
        return made;
    };
    workspace->check();
    settle();
    // Asking for either issue gives the same edit, computed for 7:1. It differs from the edit for
    // `kept` alone, which was found without a report to draw other issues from.
    const auto together = workspace->fix(workspace->report()->issues[0]);
    ASSERT_EQ(together.size(), 1u);
    EXPECT_EQ(together, workspace->fix(workspace->report()->issues[1]))
        << "the page's issues of that colour are fixed together, for the strictest";
    EXPECT_NE(together, alone);

    // The fix starts from the draft colour, not from the #777777 that was measured, so an edit
    // that already suffices leaves nothing to add.
    workspace->addToDraft({edit("t", "#000000")});
    EXPECT_TRUE(workspace->fix(kept).empty()) << "the draft colour already reaches the ratio";
}

TEST_F(ColorCheck, DismissAndRestoreGoThroughTheProject) {
    // No check has run, so dismissing depends on the issue and the project and not on a report.
    const GraphicIssue issue = test::graphicIssue(2, "#C8C8C8");
    EXPECT_FALSE(workspace->isDismissed(issue));
    workspace->toggleDismissed(issue);
    EXPECT_TRUE(workspace->isDismissed(issue));
    workspace->toggleDismissed(issue);
    EXPECT_FALSE(workspace->isDismissed(issue));
    EXPECT_FALSE(host.open->dismissedGraphics.has_value()) << "the last restore leaves no list";

    // With editing closed the toggle has no effect, since a dismissal is stored in the project.
    host.editing = false;
    workspace->toggleDismissed(issue);
    EXPECT_FALSE(workspace->isDismissed(issue));
}

TEST(ColorRects, InstructionOutlinesItsGraphicFactsByPage) {
    test::FakeColorHost host;
    // Four facts for four rules: "1" is plain, "2" gives its corners in reverse order, "3" has no
    // width and is dropped, and "4" belongs to another instruction.
    host.open = projectWith({instruction("a", "#777777"), instruction("t", "#000000")},
                            std::vector<GraphicFact>{
                                {"1", 1, "fill", {0, 0, 10, 10}, "#777777", false, "a"},
                                {"2", 3, "stroke", {20, 20, 10, 10}, "#777777", false, "a"},
                                {"3", 1, "fill", {0, 0, 0, 10}, "#777777", false, "a"},
                                {"4", 2, "fill", {0, 0, 10, 10}, "#000000", false, "b"},
                            });
    // Host and executor are declared before the workspace, so they are destroyed after it and the
    // references it was given stay valid.
    test::ManualExecutor executor;
    ColorWorkspaceModel workspace(host, executor, {});
    const PageRects rects = workspace.rects(workspace.colors()[0]);
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects.at(1), (std::vector<PageRectangle>{{0, 0, 10, 10}}));
    // The box {20, 20, 10, 10} holds two corners. Ordered, they run from 10 to 20 on both axes,
    // which gives origin 10, 10 and size 10 by 10.
    EXPECT_EQ(rects.at(3), (std::vector<PageRectangle>{{10, 10, 10, 10}}));
    // "t" has no graphic fact, so it has no outline. Instructions that draw text alone end up
    // here.
    EXPECT_TRUE(workspace.rects(workspace.colors()[1]).empty());
}

TEST(ColorRects, IssueTextIsFoundOnItsPageOrNotAtAll) {
    const ContrastIssue issue = test::textIssue("2:0", 2, "#777777", "Grey body text");
    std::vector<TextRange> asked;
    // Records each range it is asked for and answers with a fixed rectangle, so the test can see
    // both whether a match was found and where.
    const ReadingGeometry::TextRects lines = [&](const TextRange& range) {
        asked.push_back(range);
        return std::vector<PageRectangle>{{1, 2, 3, 4}};
    };
    // Without a match the result has no entry at all, not even for page 2, and the lookup is never
    // asked.
    EXPECT_TRUE(ColorWorkspaceModel::rects(issue, u"Other words entirely", lines).empty());
    EXPECT_TRUE(ColorWorkspaceModel::rects(issue, u"", lines).empty());
    EXPECT_TRUE(asked.empty());

    const PageRects found =
        ColorWorkspaceModel::rects(issue, u"Title\nGrey body\ntext and Grey body text", lines);
    EXPECT_EQ(found, (PageRects{{2, {{1, 2, 3, 4}}}}));
    ASSERT_EQ(asked.size(), 1u);
    // "Title" and its line break take up six characters, so the match begins at 6. The line break
    // inside "Grey body\ntext" counts as the space in the issue's text, and the later copy on one
    // line is not used.
    EXPECT_EQ(asked[0].location, 6) << "the first occurrence, across the line break";
}

TEST(ColorRects, GraphicWithoutValidBoxesKeepsItsPage) {
    GraphicIssue issue = test::graphicIssue(4, "#C8C8C8");
    // Neither box can be drawn: the first has no width and the second has three numbers instead of
    // four. The page is kept with an empty list, unlike issue text that is not found, so the page
    // can still be shown.
    issue.boxes = {{0, 0, 0, 5}, {1, 2, 3}};
    EXPECT_EQ(ColorWorkspaceModel::rects(issue), (PageRects{{4, {}}}));
    // Boxes hold two corners, while page rectangles hold an origin and a size: {5, 5, 15, 25}
    // becomes 5, 5 with width 10 and height 20. The two unusable boxes before it do not stop it
    // from being read.
    issue.boxes.push_back({5, 5, 15, 25});
    EXPECT_EQ(ColorWorkspaceModel::rects(issue), (PageRects{{4, {{5, 5, 10, 20}}}}));
}

} // namespace
} // namespace pelorin
