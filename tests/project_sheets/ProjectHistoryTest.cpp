// Repair checkpoints: the name gate, the model's limits shown in the error line, restoring, the
// handoff line of a restored project, and the sheet in its window.

#include "Pelorin/ui/projects/ProjectHistory.h"
#include "Pelorin/model/projects/ProjectHistoryState.h"
#include "core/project/ProjectHandoff.h"
#include "tests/model_document/ModelProjects.h"
#include "tests/project_sheets/SheetWindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace pelorin::test {
namespace {

// Expected for both refusals, a name that is too long and a twenty-first checkpoint, so the tests
// cannot tell from this line alone which limit was met.
constexpr const char* limitSentence =
    "Use a name of 1\u2013120 characters. A project can keep 20 checkpoints.";

// `times` counts pieces, not bytes: 120 copies of the 18-byte family emoji below make 2,160 bytes.
std::string repeated(const std::string& piece, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

// Starts with no project open. A test that needs one calls open() itself, and the closed-editing
// test relies on the state before that call.
class ProjectHistoryStateTest : public ModelFixture {
protected:
    ProjectHistoryState state{model};

    void open() { openStored(currentProject()); }
    // Goes the way of the sheet: the name is set, the save is started, and settle() lets it finish
    // before the error is read. True means only that no error stands afterwards, so tests that
    // care about the stored checkpoint look at checkpoints() as well.
    bool saveAs(const std::string& name) {
        state.setName(name);
        state.save();
        settle();
        return !state.error().has_value();
    }
};

TEST_F(ProjectHistoryStateTest, ABlankNameCannotBeSaved) {
    open();
    // The last name is a no-break space, so a check for ASCII white space alone would let it
    // through.
    for (const char* name : {"", " ", "\n\t ", "\u00A0"}) {
        state.setName(name);
        EXPECT_FALSE(state.canSave()) << '"' << name << '"';
    }
    state.setName(" x ");
    EXPECT_TRUE(state.canSave());
}

TEST_F(ProjectHistoryStateTest, SavesTheTrimmedNameAndEmptiesTheField) {
    open();
    // White space goes from both ends, the line break included, while the space between the words
    // stays.
    ASSERT_TRUE(saveAs("  Before tables \n"));
    ASSERT_EQ(state.checkpoints().size(), 1u);
    EXPECT_EQ(state.checkpoints()[0].name, "Before tables");
    EXPECT_EQ(state.name(), "");
}

TEST_F(ProjectHistoryStateTest, NamesCountCharactersAsTheyAreSeen) {
    open();
    // An accented letter of two bytes and a family emoji of many count one each.
    const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467";
    // These are 240 bytes, so a limit counted in bytes would refuse them. The next name is 600
    // code points in 120 visible characters, so counting code points would fail too.
    EXPECT_TRUE(saveAs(repeated("\u00E9", 120)));
    EXPECT_TRUE(saveAs(repeated(family, 120)));
    // One character over the limit, yet shorter in bytes than both names accepted above, so the
    // refusal can only come from the count of characters.
    const std::string tooLong = repeated("a", 121);
    EXPECT_FALSE(saveAs(tooLong));
    EXPECT_EQ(state.error(), limitSentence);
    EXPECT_EQ(state.name(), tooLong) << "the typed name stays";
    EXPECT_EQ(state.checkpoints().size(), 2u);
    // The next success clears the line.
    EXPECT_TRUE(saveAs("Third"));
    EXPECT_FALSE(state.error());
}

TEST_F(ProjectHistoryStateTest, TheTwentyFirstCheckpointIsRefused) {
    open();
    // Stops at the first failed save, because the refusal below means something only once twenty
    // checkpoints stand.
    for (int i = 1; i <= 20; ++i)
        ASSERT_TRUE(saveAs("Checkpoint " + std::to_string(i)));
    state.setName("One more");
    EXPECT_TRUE(state.canSave()) << "the limit is the model's";
    EXPECT_FALSE(saveAs("One more"));
    EXPECT_EQ(state.error(), limitSentence);
    EXPECT_EQ(state.checkpoints().size(), 20u);
}

TEST_F(ProjectHistoryStateTest, RestoringEqualEditsChangesNothingButStillSaysSo) {
    open();
    ASSERT_TRUE(saveAs("Start"));
    // Read after the save, so that only the restore could still move it.
    const std::uint64_t revision = model.project()->revision;
    state.setSelected(state.checkpoints()[0].id);
    ASSERT_TRUE(state.canRestore());
    state.restore();
    settle();
    EXPECT_FALSE(state.error());
    EXPECT_EQ(model.project()->revision, revision);
    EXPECT_EQ(model.notice(), "Checkpoint restored. Validate the draft again before export.");
    EXPECT_EQ(state.selected(), state.checkpoints()[0].id) << "the selection stays";
}

TEST_F(ProjectHistoryStateTest, ACheckpointOfAnotherProjectIsNotRestored) {
    open();
    // A fresh random id belongs to no checkpoint of the open project. restore() is called without
    // asking canRestore(), so the refusal itself is reached.
    state.setSelected(Uuid::random());
    state.restore();
    EXPECT_EQ(state.error(), "That checkpoint is not in this project.");
}

TEST_F(ProjectHistoryStateTest, ClosedEditingDisablesBothActions) {
    // No project: nothing listed.
    state.setName("Draft");
    // With a name and a selection both set, the absent project is what keeps the two actions
    // closed.
    state.setSelected(Uuid::random());
    EXPECT_TRUE(state.checkpoints().empty());
    EXPECT_FALSE(state.canSave());
    EXPECT_FALSE(state.canRestore());
    // Agent control: the list stays, the actions go.
    open();
    ASSERT_TRUE(saveAs("Kept"));
    // The save above emptied the field. Without a new name canSave() would be false anyway and say
    // nothing about agent control.
    state.setName("Draft");
    model.setAgentControlEnabled(true);
    EXPECT_EQ(state.checkpoints().size(), 1u);
    EXPECT_FALSE(state.canSave());
    EXPECT_FALSE(state.canRestore());
}

TEST_F(ProjectHistoryStateTest, ARestoredProjectNamesItsSource) {
    open();
    EXPECT_FALSE(state.handoffLine()) << "never restored from a backup";
    LocalProject restored = currentProject();
    // The expected line shows the first eight characters of this id, then 17 as the revision and 3
    // as the count of review records. The other fields do not appear in it.
    restored.handoff = ProjectHandoff{*Uuid::parse("1F3A9C2B-7D41-4E0A-9B6C-2D8E5F1A3C47"),
                                      17,
                                      std::string(64, 'a'),
                                      std::nullopt,
                                      3,
                                      Date(800'000'000)};
    openStored(restored);
    EXPECT_EQ(state.handoffLine(),
              "Restored from project 1F3A9C2B, revision 17. 3 previous review record(s) remain in "
              "the encrypted backup; they do not approve this restored output.");
}

// Adds nothing to its base. GoogleTest wants one fixture class for each suite, and this one keeps
// the window tests apart from the state tests.
class ProjectHistorySheetTest : public SheetWindowFixture {};

TEST_F(ProjectHistorySheetTest, SavesOnceAndClosesOnEscape) {
    openStored(currentProject());
    model.setShowHistory(true);
    ProjectHistory* sheet = presented<ProjectHistory>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->nameField()->hasFocus());
    EXPECT_FALSE(sheet->saveButton()->isEnabled());
    EXPECT_FALSE(sheet->handoffLine()->isVisible());

    QTest::keyClicks(sheet->nameField(), "Before tables");
    // Return is pressed with a valid name in the field, the case in which a default button would
    // have saved.
    QTest::keyClick(sheet->nameField(), Qt::Key_Return);
    settle();
    EXPECT_FALSE(model.project()->checkpoints) << "Return does not save";
    ASSERT_TRUE(sheet->saveButton()->isEnabled());
    sheet->saveButton()->click();
    settle();
    ASSERT_EQ(sheet->list()->count(), 1);
    EXPECT_TRUE(sheet->list()->item(0)->text().startsWith("Before tables\n"));
    EXPECT_EQ(sheet->nameField()->text(), "");
    // The new checkpoint's row is not selected by the save, so restoring waits until a row is
    // chosen.
    EXPECT_FALSE(sheet->restoreButton()->isEnabled());
    sheet->list()->setCurrentRow(0);
    EXPECT_TRUE(sheet->restoreButton()->isEnabled());

    // Comes last because the sheet is closed from here on.
    EXPECT_TRUE(escapeCloses([this] { return model.showHistory(); }));
}

} // namespace
} // namespace pelorin::test
