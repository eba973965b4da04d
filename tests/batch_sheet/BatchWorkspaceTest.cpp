// The batch sheet in its window: reached through its flag, every control reached by Tab with a
// name, the form bound both ways, a run that locks the sheet until it ends, and the import
// confirmation.

#include "Pelorin/ui/batch/BatchWorkspace.h"
#include "Pelorin/ui/widgets/Announcer.h"
#include "Pelorin/ui/widgets/rows/CaptionedRowDelegate.h"
#include "tests/batch_sheet/BatchSheetFixture.h"
#include "tests/project_sheets/SheetWindow.h"
#include "tests/support/TabWalk.h"

#include <QAccessible>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>

namespace pelorin::test {
namespace {

// Both helpers go through the model's flag: a test opens the sheet by raising it and reads it back
// to tell whether the sheet is still wanted.
class BatchWorkspaceSheetTest : public BatchSheetFixture<SheetWindowFixture> {
protected:
    bool shown() const { return model.showBatch(); }

    // Hands the view its library, raises the flag and looks up the sheet that appears. The lookup
    // can come back null, so each test asserts on the result before using it.
    BatchWorkspace* present() {
        // The library and its executor come before the flag, so they are in place when the sheet
        // is brought up.
        view->setProjectLibrary(library, executor);
        model.setShowBatch(true);
        BatchWorkspace* sheet = presented<BatchWorkspace>();
        settle();
        return sheet;
    }
};

TEST_F(BatchWorkspaceSheetTest, EveryControlIsReachedByTabAndNamed) {
    BatchWorkspace* sheet = present();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->chooseButton()->hasFocus());
    // The tab walk can only reach what is shown and enabled. A saved rule makes Delete and Export
    // available, and the PDF/UA setting brings up its note, so both are arranged before the walk.
    sheet->state().setIdentifyPDFUA(true);
    sheet->state().saveRule();
    settle();
    sheet->state().choose();
    // Choosing leaves a callback waiting for the picked files. The exchange empties the slot
    // before the callback runs, so the same request cannot be answered twice.
    std::exchange(panels.chosenFiles, nullptr)(pdfs(2));
    settle();
    ASSERT_EQ(sheet->results()->count(), 2);
    EXPECT_TRUE(sheet->pdfuaNote()->isVisible());
    EXPECT_TRUE(sheet->deleteButton()->isEnabled());
    EXPECT_TRUE(sheet->exportButton()->isEnabled());
    expectTabReachesNamedControls(*sheet);
}

TEST_F(BatchWorkspaceSheetTest, TheFormAndTheStateFollowEachOther) {
    BatchWorkspace* sheet = present();
    ASSERT_NE(sheet, nullptr);
    // The field already holds a name. Selecting all of it makes the typed text replace that name
    // instead of being inserted into it.
    sheet->nameField()->selectAll();
    QTest::keyClicks(sheet->nameField(), "Forms");
    EXPECT_EQ(sheet->state().rule().name, "Forms");
    // The contrast box is found by its position, so reordering the toggles breaks this test.
    // Checking it stores true; clearing it stores no value at all rather than false, which keeps
    // "not asked for" distinct in the rule.
    QCheckBox* contrast = sheet->toggles()[2];
    contrast->click();
    EXPECT_EQ(sheet->state().rule().fixContrast, true);
    contrast->click();
    EXPECT_EQ(sheet->state().rule().fixContrast, std::nullopt);

    sheet->state().saveRule();
    settle();
    // The menu lists the saved rule before "New template"; choosing New resets the form.
    ASSERT_EQ(sheet->loadMenu()->actions().size(), 2);
    EXPECT_EQ(sheet->loadMenu()->actions()[0]->text(), "Forms");
    // The actions are triggered directly, without opening the menu. Going to New and back shows
    // that the reset touches only the form: the saved "Forms" is still there to load, and Delete
    // follows whether the form shows a saved rule.
    sheet->loadMenu()->actions()[1]->trigger();
    EXPECT_EQ(sheet->nameField()->text(), "Check only");
    EXPECT_FALSE(sheet->deleteButton()->isEnabled());
    sheet->loadMenu()->actions()[0]->trigger();
    EXPECT_EQ(sheet->nameField()->text(), "Forms");
    EXPECT_TRUE(sheet->deleteButton()->isEnabled());
}

TEST_F(BatchWorkspaceSheetTest, ARunLocksTheSheetUntilItEnds) {
    BatchWorkspace* sheet = present();
    ASSERT_NE(sheet, nullptr);
    // One chosen file is enough to make Run available.
    sheet->state().choose();
    std::exchange(panels.chosenFiles, nullptr)(pdfs(1));
    settle();
    ASSERT_TRUE(sheet->runButton()->isEnabled());
    sheet->runButton()->click();
    // Nothing settles between the click and these checks, so they see the sheet while the run is
    // still under way.
    EXPECT_FALSE(sheet->runButton()->isVisible());
    EXPECT_TRUE(sheet->cancelButton()->isVisible());
    EXPECT_FALSE(sheet->doneButton()->isEnabled());
    EXPECT_FALSE(sheet->templateGroup()->isEnabled());
    EXPECT_FALSE(sheet->chooseButton()->isEnabled());
    // Neither Escape nor the window's close leaves while the run works.
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    // The key goes to whichever widget has the focus, as a real key press would, hence the null
    // check before it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_NE(view->sheets().current(), nullptr);
    // The second way out is closing the sheet's window itself. Events are delivered before the
    // flag is read, so a close that was merely queued would still be noticed.
    view->sheets().current()->close();
    deliver();
    EXPECT_TRUE(shown());

    // Settling lets the run finish. Run then takes its place back from Cancel but stays disabled,
    // because the only file has been dealt with.
    settle();
    EXPECT_TRUE(sheet->runButton()->isVisible());
    EXPECT_FALSE(sheet->runButton()->isEnabled()) << "every file has its project";
    EXPECT_EQ(sheet->results()->item(0)->data(CaptionedRowDelegate::captionRole).toString(),
              machinePass);
    // Open works on the selected row, so one is selected first.
    sheet->results()->setCurrentRow(0);
    EXPECT_TRUE(sheet->openButton()->isEnabled());
    // The same key that was refused during the run now closes the sheet, which shows that the lock
    // was lifted.
    EXPECT_TRUE(escapeCloses([this] { return shown(); }));
}

// A result row offers "Open project" and "Open result" to assistive technology; either opens
// the row's project once the run made one, and does nothing before.
TEST_F(BatchWorkspaceSheetTest, AResultRowOpensItsProjectByEitherAccessibilityAction) {
    BatchWorkspace* sheet = present();
    ASSERT_NE(sheet, nullptr);
    sheet->state().choose();
    std::exchange(panels.chosenFiles, nullptr)(pdfs(1));
    settle();
    // The list's accessible children are its rows. This interface is fetched once and used again
    // after the run, so the row has to stay the same item while its result changes.
    QAccessibleInterface* row = QAccessible::queryAccessibleInterface(sheet->results())->child(0);
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->actionInterface(), nullptr);
    EXPECT_EQ(
        row->actionInterface()->actionNames(),
        (QStringList{QAccessibleActionInterface::setFocusAction(), "Open project", "Open result"}));
    row->actionInterface()->doAction(QStringLiteral("Open result"));
    deliver();
    EXPECT_TRUE(shown()) << "no project yet";

    sheet->runButton()->click();
    settle();
    // The run writes the new project's id onto the file. Both the lookup in the saves and the
    // final check depend on it.
    const std::optional<Uuid> made = sheet->state().files().front().projectID;
    ASSERT_TRUE(made);
    // The run saved it; the store double opens what it is given.
    const auto saved = std::ranges::find(store.saves, *made, &LocalProject::id);
    ASSERT_NE(saved, store.saves.end());
    store.stored[*made] = *saved;
    // The other action is used this time, so each of the two names is exercised once.
    row->actionInterface()->doAction(QStringLiteral("Open project"));
    settle();
    // Opening a project also leaves the sheet: the flag drops and the model's current project is
    // the one the run made.
    EXPECT_FALSE(shown());
    ASSERT_TRUE(model.project());
    EXPECT_EQ(model.project()->id, *made);
}

TEST_F(BatchWorkspaceSheetTest, AnImportWaitsForConfirmation) {
    BatchWorkspace* sheet = present();
    ASSERT_NE(sheet, nullptr);
    const std::filesystem::path file = folder / "colleague.json";
    // The file is made by the exporter, so the import gets valid input. Its single rule is the
    // default one, whose name "Check only" turns up in the confirmation.
    const Bytes bytes = TeamTemplateFile::exportRules({BatchWorkspaceState::defaultRule()});
    // The stream is a temporary, destroyed at the end of this statement. That flushes and closes
    // the file before the import reads it.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
    answer([sheet] { sheet->state().importTemplates(); }, file);
    QMessageBox* confirmation = sheet->importConfirmation();
    ASSERT_NE(confirmation, nullptr);
    EXPECT_EQ(confirmation->text(), "Add imported templates?");
    // Only the start of the text is compared, which leaves the wording after it free to change.
    EXPECT_TRUE(confirmation->informativeText().startsWith("1 to add: Check only."));
    // Cancelling has to drop the pending plan as well as add nothing; a plan left behind would
    // still be waiting for an answer.
    confirmation->button(QMessageBox::Cancel)->click();
    deliver();
    EXPECT_FALSE(sheet->state().importPlan());
    EXPECT_TRUE(sheet->state().rules().empty()) << "nothing added";
}

} // namespace
} // namespace pelorin::test
