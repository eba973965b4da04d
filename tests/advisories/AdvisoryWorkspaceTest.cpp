// The advisory sheet's widget, offscreen: it opens on the section the fix queue asked for,
// draws the model's items, forwards presses and typing, and is walked by keyboard.

#include "Pelorin/ui/advisories/AdvisoryWorkspace.h"
#include "core/checks/Advisories.h"
#include "core/guidance/FixTool.h"
#include "tests/model_document/ModelFixture.h"
#include "tests/model_document/ModelProjects.h"
#include "tests/support/TabWalk.h"
#include "tests/ui/UiDoubles.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace pelorin::test {
namespace {

// The fixture stores a small project with a three-item advisory report, and the tests drive the
// real widget against that model. A test first picks the section, through model.open() or
// model.advisoryCheck, and only then calls open(), so the sheet's first drawing already has to
// follow that choice. Presses and typing go in through the sheet's own buttons and fields, and
// results are read back from the widgets it shows. After a press on a row's button, deliver() runs
// before the outcome is read.
class AdvisoryWorkspaceSheet : public ModelFixture {
protected:
    RecordingAnnouncer announcer;
    // Counts runs of the close callback handed over in open(), so a test can show that an action
    // left the sheet open.
    int closed = 0;

    void SetUp() override {
        PDFNode root = node("1", "Document");
        // The tree link is given at both ends: the root lists "2" as a child and the paragraph is
        // made with "1". The language passage below refers to this same node "2".
        root.children = {"2"};
        PDFNode paragraph = node("2", "P", "1");
        paragraph.page = 1;
        openStored(currentProject({root, paragraph}));
        // The report carries the hash of the stored project, so openStored() has to come first.
        AdvisoryReport report(model.project()->inspection->sha256, AdvisoryFacts{});
        // Hidden lines, links and language get one item each, on differing pages or with differing
        // text, so a single row name tells which section is drawn.
        report.hiddenLines = {{"1:0", 1, "White on white"}};
        report.links = {{"l1", 2, "click here", "", {}}};
        report.language.passages = {{1, "2", "Le rapport annuel de la société", "fr", 0.95}};
        model.setAdvisoryReport(report);
    }

    // The sheet takes the model and announcer by name and its callback captures the fixture, so it
    // must not outlive the test; each test keeps it in a local.
    std::unique_ptr<AdvisoryWorkspace> open() {
        auto sheet = std::make_unique<AdvisoryWorkspace>(model, announcer, [this] { ++closed; });
        sheet->resize(800, 660);
        sheet->show();
        QApplication::setActiveWindow(sheet.get());
        // EXPECT is used because ASSERT macros cannot be used in a function that returns a value.
        // The wait matters to the focus and Tab tests, since keyboard focus needs an active
        // window.
        EXPECT_TRUE(QTest::qWaitForWindowActive(sheet.get()));
        return sheet;
    }
    // Reads the section from the segment buttons, not from the model, so it shows what the user
    // sees. A null string means no segment is checked.
    static QString checked(const AdvisoryWorkspace& sheet) {
        for (const auto& [choice, id] : sheet.segments())
            if (choice->isChecked())
                return QString::fromStdString(id);
        return QString();
    }
    // Returns the first button in the current section with exactly this text. Rows repeat texts
    // such as "Leave as is", so with many rows it is the first row's button that comes back.
    static QPushButton* button(const AdvisoryWorkspace& sheet, const QString& text) {
        for (auto* each : sheet.section()->findChildren<QPushButton*>())
            if (each->text() == text)
                return each;
        ADD_FAILURE() << "no button " << text.toStdString();
        return nullptr;
    }
    // Names come in child order, so comparing the whole list checks the order of the rows as well
    // as their content.
    static QStringList rowNames(const AdvisoryWorkspace& sheet) {
        QStringList names;
        for (auto* row : sheet.section()->findChildren<QGroupBox*>())
            names.append(row->accessibleName());
        return names;
    }
};

TEST_F(AdvisoryWorkspaceSheet, OpenedFromTheFixQueueOnHiddenShowsTheHiddenSection) {
    model.open(FixTool::advisories(std::string(Advisories::hidden)));
    auto sheet = open();
    EXPECT_EQ(checked(*sheet), "advisory-hidden");
    EXPECT_EQ(rowNames(*sheet), QStringList{"Page 1: White on white"});
    EXPECT_TRUE(sheet->status()->isVisibleTo(sheet.get()));
    // "1 to check. " is exactly 12 characters; the rest of the line is left open here.
    EXPECT_EQ(sheet->status()->text().left(12), "1 to check. ");

    // Picking another segment redraws; an unknown check selects none and has no status line.
    sheet->segments().at(1).first->click();
    EXPECT_EQ(rowNames(*sheet), QStringList{"Page 2: \"click here\""});
    // While a new run goes, its status reaches the status line.
    model.setAdvisoryReport(std::nullopt);
    // The report was cleared just before, so the line starts with "Not available." and the status
    // follows it. It is read without deliver(), so the update has to be done when the setter
    // returns.
    model.setAdvisoryStatus("Running on this computer.");
    EXPECT_EQ(sheet->status()->text(), "Not available. Running on this computer.");
    sheet->model().setCheck("advisory-unknown");
    EXPECT_EQ(checked(*sheet), QString());
    EXPECT_FALSE(sheet->status()->isVisibleTo(sheet.get()));
}

TEST_F(AdvisoryWorkspaceSheet, LeaveAsIsRemovesTheRowAndShowsTheSummary) {
    model.advisoryCheck = std::string(Advisories::links);
    auto sheet = open();
    QPushButton* leave = button(*sheet, "Leave as is");
    ASSERT_NE(leave, nullptr);
    leave->click();
    deliver();
    // The links section held a single item, so leaving it empties the list.
    EXPECT_TRUE(rowNames(*sheet).isEmpty());
    // Found by object name in the whole sheet rather than in section(), so it need not be part of
    // the redrawn rows.
    auto* summary = sheet->findChild<QLabel*>(QStringLiteral("advisories.aside"));
    EXPECT_EQ(summary->text(), "1 item left as it is. Leaving an item records no review result.");
    EXPECT_TRUE(summary->isVisibleTo(sheet.get()));
    EXPECT_EQ(closed, 0);
}

TEST_F(AdvisoryWorkspaceSheet, ARefusedLanguageCodeShowsInTheErrorLineAndTheTypedCodeStays) {
    model.advisoryCheck = std::string(Advisories::language);
    auto sheet = open();
    auto* field = sheet->section()->findChild<QLineEdit*>();
    ASSERT_NE(field, nullptr);
    // The field starts with the code the report gave for the passage.
    EXPECT_EQ(field->text(), "fr");
    EXPECT_EQ(field->accessibleName(), "Language code for this passage");
    // Selecting everything makes the typed code replace "fr" instead of being added to it.
    field->selectAll();
    QTest::keyClicks(field, "fr_CA");
    QPushButton* set = button(*sheet, "Set element language");
    ASSERT_NE(set, nullptr);
    set->click();
    deliver();
    auto* error = sheet->findChild<QLabel*>(QStringLiteral("advisories.error"));
    EXPECT_EQ(error->text(), "Use a language code such as fr or en-GB.");
    EXPECT_TRUE(error->isVisibleTo(sheet.get()));
    // The field is looked up again because handling the press may have drawn a new one; the typed
    // text must survive either way.
    EXPECT_EQ(sheet->section()->findChild<QLineEdit*>()->text(), "fr_CA");
}

// A section longer than one turn's share is drawn over several turns, in order; leaving a row
// keeps every other row's widgets, renamed after where they now stand.
TEST_F(AdvisoryWorkspaceSheet, ALongSectionIsDrawnOverTurnsAndKeepsItsRows) {
    // Replaces the fixture's report with 95 lines on one page, with ids "1:0" to "1:94". The count
    // must stay above what is drawn by the time open() returns, or the drawing() check below
    // fails.
    AdvisoryReport report(model.project()->inspection->sha256, AdvisoryFacts{});
    QStringList expected;
    for (int line = 0; line < 95; ++line) {
        const std::string text = "Hidden line " + std::to_string(line);
        report.hiddenLines.push_back({"1:" + std::to_string(line), 1, text});
        expected.append(QStringLiteral("Page 1: ") + QString::fromStdString(text));
    }
    model.setAdvisoryReport(report);
    model.advisoryCheck = std::string(Advisories::hidden);
    auto sheet = open();
    EXPECT_TRUE(sheet->drawing());
    while (sheet->drawing())
        deliver();
    ASSERT_EQ(rowNames(*sheet), expected);

    // Keeps the pointer to the final row, so that the later comparison tests for the same widget
    // and not just an equal name.
    QGroupBox* last = nullptr;
    for (auto* row : sheet->section()->findChildren<QGroupBox*>())
        last = row;
    const QString lastName = last->objectName();
    button(*sheet, "Leave as is")->click();
    deliver();
    // The button found was the first row's, so the first expected name is the one to go.
    expected.removeFirst();
    EXPECT_EQ(rowNames(*sheet), expected);
    EXPECT_FALSE(sheet->drawing());
    EXPECT_EQ(sheet->section()->findChildren<QGroupBox*>().last(), last);
    // Takes everything after the second dot: "advisories.item.94" gives 94, and with one row gone
    // before it the same widget must now be called "advisories.item.93".
    const int index = lastName.section(QLatin1Char('.'), 2).toInt();
    EXPECT_EQ(last->objectName(), QStringLiteral("advisories.item.%1").arg(index - 1));
}

// The project is published again while a code is typed (a working-time save, a refreshed
// report): the section is drawn again, but the field under the cursor stays with its cursor.
TEST_F(AdvisoryWorkspaceSheet, TypingACodeAcrossARedrawKeepsTheFieldAndItsCursor) {
    model.advisoryCheck = std::string(Advisories::language);
    auto sheet = open();
    // A QPointer turns null when its widget is deleted, so a replaced field is caught by the check
    // below instead of leaving a dangling pointer.
    const QPointer<QLineEdit> field = sheet->section()->findChild<QLineEdit*>();
    ASSERT_TRUE(field);
    field->setFocus();
    // Placing the cursor inside the text makes a lost position visible. From "f|r", typing "r-C"
    // gives "fr-C|r", and "A" after the redraws gives "fr-CA|r". A cursor moved to the end would
    // give "fr-CrA".
    field->setCursorPosition(1);
    QTest::keyClicks(field, "r-C");
    model.setWorkPreferences(30, false);
    model.setAdvisoryStatus("Running on this computer.");
    ASSERT_TRUE(field) << "the field being typed in was replaced";
    EXPECT_EQ(sheet->section()->findChild<QLineEdit*>(), field.data());
    QTest::keyClicks(field, "A");
    EXPECT_EQ(field->text(), "fr-CAr");
    EXPECT_TRUE(field->hasFocus());
}

TEST_F(AdvisoryWorkspaceSheet, EveryControlIsReachedByTabAndNamed) {
    // The language section is used because its row has a text field as well as buttons.
    model.advisoryCheck = std::string(Advisories::language);
    auto sheet = open();
    expectTabReachesNamedControls(*sheet);
}

} // namespace
} // namespace pelorin::test
