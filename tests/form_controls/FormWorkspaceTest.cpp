// The form-control builder sheet offscreen: keyboard reach and names, the editor's coordinate
// fields against drags, the kind picker, and leaving by Escape, Cancel and Save.

#include "Pelorin/ui/tools/FormWorkspace.h"

#include "Pelorin/model/tools/FormControlEditing.h"
#include "Pelorin/ui/tools/FormControlEditor.h"
#include "Pelorin/ui/widgets/Announcer.h"
#include "tests/form_controls/FakeFormBuilderHost.h"
#include "tests/support/TabWalk.h"
#include "tests/ui/UiDoubles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace pelorin::test {
namespace {

// Shows a FormWorkspace over a fake host, works it with keys, clicks and direct widget calls, and
// reads the outcome from the widgets, the sheet's model and the host. open() puts a test's
// controls into the project's draft, gives the host to the sheet and waits for the window to
// become active, so it has to run before anything else touches `sheet` or `host`. Calling it again
// replaces both and sets `finished` back to zero, while the announcer keeps what it recorded.
class FormWorkspaceTest : public ::testing::Test {
protected:
    // Declared before the sheet and so destroyed after it, because the sheet is constructed with a
    // reference to it.
    RecordingAnnouncer announcer;
    // Not owned: the sheet takes the host over in open(), so this pointer is good only while that
    // sheet exists.
    FakeFormBuilderHost* host = nullptr;
    std::unique_ptr<FormWorkspace> sheet;
    int finished = 0;

    // Opens the sheet over `project` whose draft holds `fields`.
    void open(LocalProject project, std::vector<NewFieldEdit> fields) {
        // Without fields the project's draft stays exactly as the caller passed it.
        if (!fields.empty()) {
            PDFEdits edits = project.edits;
            edits.newFields = std::move(fields);
            project.change(edits);
        }
        finished = 0;
        auto fake = std::make_unique<FakeFormBuilderHost>();
        fake->open = std::move(project);
        // The pointer has to be taken before the move on the next line empties `fake`.
        host = fake.get();
        sheet = std::make_unique<FormWorkspace>(std::move(fake), announcer);
        // The coordinate fields show and read decimal numbers, so a fixed locale keeps
        // expectations such as "61.37" independent of the machine.
        sheet->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        QObject::connect(sheet.get(), &QDialog::finished, [this] { ++finished; });
        sheet->show();
        sheet->activateWindow();
        // Focus and Tab work only in an active window, so the tests must not send keys before
        // this.
        ASSERT_TRUE(QTest::qWaitForWindowActive(sheet.get()));
    }
    // Creates a text control first and then changes its kind, so a list or radio group arrives
    // with its two default choices and a height of 80 points, as it would after a person's choice.
    static NewFieldEdit control(const std::string& name, const std::string& kind = "text") {
        NewFieldEdit made = NewFieldEdit::create(name, "Label " + name, "text", 1,
                                                 {60, 140, 270, 164}, "1 0", false, false);
        FormControlEditing::changeKind(made, kind);
        return made;
    }
    void escape() { QTest::keyClick(sheet.get(), Qt::Key_Escape); }
};

TEST_F(FormWorkspaceTest, EveryControlIsReachedByTabAndNamed) {
    NewFieldEdit list = control("colours", "list");
    // Multiple selection gives the editor one toggle per choice, and control() left the list with
    // two.
    FormControlEditing::setMultiSelect(list, true);
    open(formProject(), {list, control("town")});
    EXPECT_EQ(sheet->editor()->selectionToggles().size(), 2u) << "one per choice";
    expectTabReachesNamedControls(*sheet);
    EXPECT_EQ(sheet->controlList()->count(), 2);
    EXPECT_EQ(sheet->controlList()->item(1)->text(), "Label town");
    EXPECT_EQ(sheet->controlList()->item(1)->data(Qt::AccessibleDescriptionRole).toString(),
              QString::fromUtf8("Text field \u00b7 Page 1"));
    EXPECT_EQ(sheet->editor()->coordinateField(0)->accessibleName(), "Control left in PDF points");
}

TEST_F(FormWorkspaceTest, DraggedNumbersShowTwoDigitsAndChangeOnlyWhenTyped) {
    open(formProject(), {control("town")});
    // Stands for a drag on the page. The rectangle is in PDF points, where y grows upwards, so
    // QRectF's bottom() is the control's top edge, here 164.
    sheet->model().choose(QRectF(QPointF(61.3749, 140), QPointF(270, 164)));
    QLineEdit* left = sheet->editor()->coordinateField(0);
    EXPECT_EQ(left->text(), "61.37");
    // The field shows 61.37 while the model holds 61.3749. Writing the shown text back when focus
    // leaves would lose the last two digits.
    left->setFocus();
    QTest::keyClick(left, Qt::Key_Tab);
    EXPECT_EQ(sheet->model().fields()[0].bounds[0], 61.3749) << "visiting keeps every digit";

    QLineEdit* top = sheet->editor()->coordinateField(3);
    top->setFocus();
    top->selectAll();
    // The first key replaces the selected text. 200.125 has an exact binary form, so comparing
    // with == holds.
    QTest::keyClicks(top, "200.125");
    EXPECT_EQ(sheet->model().fields()[0].bounds[3], 200.125) << "stored at once, unrounded";
    EXPECT_EQ(sheet->model().rectangle().bottom(), 200.125) << "the page follows";
    QTest::keyClicks(top, "x");
    EXPECT_EQ(sheet->model().fields()[0].bounds[3], 200.125) << "no number, no change";
    // Leaving the field rounds what it shows, 200.125 to 200.13.
    QTest::keyClick(top, Qt::Key_Tab);
    EXPECT_EQ(top->text(), "200.13");

    QSpinBox* page = sheet->editor()->pageStepper();
    EXPECT_EQ(page->maximum(), 3);
    page->setValue(3);
    EXPECT_EQ(sheet->model().fields()[0].page, 3);
}

TEST_F(FormWorkspaceTest, KindPickerAppliesTheRulesOnlyWhenAPersonChooses) {
    NewFieldEdit radio = control("size", "radio");
    // This group is 120 points high and has an initial choice, neither of which changeKind() would
    // give it. If selecting the row applied the 80 point rule, the top would become 180.
    radio.bounds = {60, 100, 270, 220};
    radio.value = "First option";
    open(formProject(), {control("town"), radio});
    QComboBox* kind = sheet->editor()->kindPicker();
    const int radioIndex = kind->findData(QStringLiteral("radio"));
    kind->setCurrentIndex(radioIndex);
    // QComboBox emits activated only when a person picks an entry, not for setCurrentIndex, so the
    // test emits it itself.
    emit kind->activated(radioIndex);
    const NewFieldEdit& changed = sheet->model().fields()[0];
    EXPECT_EQ(changed.options, (std::vector<std::string>{"First option", "Second option"}));
    EXPECT_EQ(changed.bounds[3], 220);
    EXPECT_EQ(sheet->editor()->initialChoicePicker()->count(), 3) << "No selection and two";

    // Selecting a row loads that control into the editor and moves the kind picker by code, which
    // must not count as a choice.
    sheet->controlList()->setCurrentRow(1);
    EXPECT_EQ(sheet->model().fields()[1], radio) << "selecting applies no rule";
    EXPECT_EQ(kind->currentData().toString(), "radio");
    EXPECT_EQ(sheet->editor()->initialChoicePicker()->currentText(), "First option");
}

TEST_F(FormWorkspaceTest, EscapeAsksOnlyAfterChangesAndARefusedSaveIsSpoken) {
    open(formProject(), {control("town")});
    escape();
    EXPECT_EQ(finished, 1) << "nothing changed: closes at once";

    open(formProject(), {control("town")});
    // The new control makes the sheet differ from the draft, so Escape now asks before closing.
    sheet->addButton()->click();
    escape();
    ASSERT_TRUE(sheet->discardConfirmation());
    EXPECT_EQ(sheet->discardConfirmation()->text(), "Discard your form control changes?");
    sheet->discardConfirmation()->findChild<QPushButton*>("form.discard.keep")->click();
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->model().fields().size(), 2u);

    // The added control is "field_2" and has no label yet, which is what the save refuses.
    sheet->saveButton()->click();
    const QString refusal = QStringLiteral(
        "\"field_2\": enter an accessible label of up to 2,000 characters. Screen readers "
        "announce it.");
    EXPECT_EQ(sheet->errorLine()->text(), refusal);
    EXPECT_TRUE(sheet->errorLine()->isVisible());
    // The refusal must be spoken exactly once, not once for the click and again for the error
    // line.
    EXPECT_EQ(announcer.said.count(refusal), 1);
    EXPECT_EQ(finished, 0);

    // Cancel asks the same question as Escape, and this time the answer is to discard.
    sheet->cancelButton()->click();
    sheet->discardConfirmation()->findChild<QPushButton*>("form.discard.discard")->click();
    EXPECT_EQ(finished, 1);
    // The added control lived only in the sheet's model. The host's project still has the one it
    // was opened with.
    EXPECT_EQ(host->open->edits.newFields->size(), 1u) << "the draft is unchanged";
}

TEST_F(FormWorkspaceTest, UntaggedDocumentsShowThePlaceholderAndSaveIsClosedWithoutEditing) {
    open(currentProject({node("1", "P")}), {});
    auto* stack = sheet->findChild<QStackedWidget*>("form.work");
    ASSERT_TRUE(stack);
    EXPECT_EQ(stack->currentIndex(), 0) << "Tag the document first";
    // The flag has to change before changed() tells the sheet to look at the host again.
    host->editable = false;
    host->changed();
    EXPECT_FALSE(sheet->saveButton()->isEnabled());
}

} // namespace
} // namespace pelorin::test
