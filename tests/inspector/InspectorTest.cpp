// The inspector panel offscreen over the document model: showing values never writes them back,
// typing reaches the draft, and the panel's triggers and the window's hooks reach the draft.

#include "Pelorin/ui/panels/Inspector.h"
#include "Pelorin/model/agent/AgentController.h"
#include "Pelorin/model/panels/InspectorDraft.h"
#include "Pelorin/ui/shell/MainWindow.h"
#include "Pelorin/ui/shell/OpenRequests.h"
#include "Pelorin/ui/widgets/LineLimitedLabel.h"
#include "tests/inspector/InspectorDocument.h"
#include "tests/model_document/ModelFixture.h"
#include "tests/support/AgentDoubles.h"
#include "tests/support/TabWalk.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <set>

namespace pelorin::test {
namespace {

// Finds a child by type and object name, searching the whole tree below root. A wrong name or type
// yields null. The tests mostly use the result at once, so renaming a control in the panel crashes
// its test instead of failing an expectation.
template <class T> T* namedPart(const QWidget& root, const char* name) {
    return root.findChild<T*>(QString::fromLatin1(name));
}

// The inspected report with a table cell whose spans the engine reported out of range.
LocalProject malformedCells() {
    // The inspection is copied, changed and assigned back as a whole. Index 7 is the node with id
    // "8 0", so a test must select "8 0" to see these spans.
    LocalProject project = inspectorProject();
    PDFInspection inspection = *project.inspection;
    inspection.nodes[7].rowSpan = 0;
    inspection.nodes[7].colSpan = 5000;
    project.inspection = inspection;
    return project;
}

// Holds one draft and one panel over the fixture's model. A test changes the model, the draft or a
// widget, then checks that the other two agree.
class InspectorPanel : public ModelFixture {
protected:
    // Declared before the panel because the panel is built on it. Members are destroyed in reverse
    // order, so the panel goes first.
    InspectorDraft draft;
    Inspector panel{model, draft};

    InspectorPanel() { panel.resize(320, 900); }

    // The document is opened before the selection is set, since the id names a node of that
    // document. Waiting for exposure matters to the visibility checks: a child of a hidden window
    // reports itself as not visible. A failed ASSERT here leaves only this helper, not the calling
    // test.
    void showWith(const LocalProject& project, std::optional<std::string> selection) {
        openStored(project);
        model.setSelectedNode(std::move(selection));
        panel.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    }
};

// Filling a widget can raise the same change signals as typing does. The odd values here would
// expose a widget that corrects its input and passes the corrected value on to the draft as an
// edit.
TEST_F(InspectorPanel, ShowingValuesNeverMakesTheDraftPending) {
    showWith(malformedCells(), "8 0");
    EXPECT_FALSE(draft.pending());
    auto* rows = namedPart<QSpinBox>(panel, "inspector.rowSpan");
    auto* columns = namedPart<QSpinBox>(panel, "inspector.colSpan");
    // A spin box clamps to its range, so the range has to admit both 0 and 5000. A minimum of 1
    // would show 1 here and could turn the reported 0 into an unwanted edit.
    EXPECT_EQ(rows->value(), 0) << "shown as reported, not clamped";
    EXPECT_EQ(columns->value(), 5000);
    EXPECT_EQ(draft.rowSpan(), 0);

    model.setSelectedNode("2 0");
    EXPECT_EQ(namedPart<QComboBox>(panel, "inspector.role")->currentIndex(), -1)
        << "a figure's own role matches no choice";
    // The draft keeps the role as reported even though the combo box shows nothing, so an
    // unmatched role is not lost.
    EXPECT_EQ(draft.role(), "Figure");
    // Switching agent control on and off closes and reopens editing with nothing typed. Neither
    // step may count as a change.
    model.setAgentControlEnabled(true);
    model.setAgentControlEnabled(false);
    EXPECT_FALSE(draft.pending());
    EXPECT_FALSE(panel.applyButton()->isEnabled());
}

TEST_F(InspectorPanel, TypingReachesTheDraftAndApplyWritesIt) {
    showWith(inspectorProject(), "2 0");
    auto* alt = namedPart<QPlainTextEdit>(panel, "inspector.alt");
    alt->setFocus();
    // The key events go through the editor itself, so this covers the path from widget to draft
    // that draft.setAlt() would skip.
    QTest::keyClicks(alt, "Sales by region");
    EXPECT_EQ(draft.alt(), "Sales by region");
    EXPECT_TRUE(panel.applyButton()->isEnabled());
    EXPECT_EQ(panel.statusLine()->text(), "Unapplied changes");

    panel.applyButton()->click();
    // The edit is in the project as soon as the click returns. Only the save is still under way,
    // which is why the status line reads "Saving draft…" until settle() has run the waiting work.
    ASSERT_EQ(model.project()->edits.nodes.size(), 1u);
    EXPECT_EQ(model.project()->edits.nodes[0].alt, "Sales by region");
    EXPECT_FALSE(draft.pending());
    EXPECT_FALSE(panel.applyButton()->isEnabled());
    EXPECT_EQ(panel.statusLine()->text(), "Saving draft\u2026");
    settle();
    EXPECT_EQ(panel.statusLine()->text(), "Draft saved locally");
}

// An element whose language entry is present but empty shows an empty field like one without
// an entry; the engine's word on it is shown and heard there, and typing a language mends it.
TEST_F(InspectorPanel, AFaultyLanguageIsNamedUntilALanguageIsTyped) {
    LocalProject project = inspectorProject();
    PDFInspection inspection = *project.inspection;
    // The empty string is set on purpose: it stands for an entry that exists but holds nothing.
    // Index 2 is the node "3 0" selected below.
    inspection.nodes[2].language = "";
    inspection.nodes[2].languageIssue = "This tag's language is set but empty.";
    project.inspection = inspection;
    showWith(project, "3 0");
    auto* issue = namedPart<QLabel>(panel, "inspector.languageIssue");
    auto* language = namedPart<QLineEdit>(panel, "inspector.nodeLanguage");
    EXPECT_TRUE(issue->isVisible());
    // Only the end is compared because the visible label may put words of its own before the
    // engine's sentence. The field's accessible description is the sentence alone.
    EXPECT_TRUE(issue->text().endsWith("This tag's language is set but empty."));
    EXPECT_EQ(language->accessibleDescription(), "This tag's language is set but empty.");

    language->setFocus();
    QTest::keyClicks(language, "fr");
    // The issue goes away on typing, before Apply, so it follows the draft's value and not only
    // the applied edit.
    EXPECT_FALSE(issue->isVisible());
    EXPECT_EQ(language->accessibleDescription(), "");
    panel.applyButton()->click();
    ASSERT_EQ(model.project()->edits.nodes.size(), 1u);
    EXPECT_EQ(model.project()->edits.nodes[0].language, "fr");
    // It has to stay hidden after Apply too, when "fr" sits in the project's edits and no longer
    // counts as a pending value.
    EXPECT_FALSE(issue->isVisible());
}

TEST_F(InspectorPanel, ClosedEditingDisablesControlsAndKeepsTypedValues) {
    showWith(inspectorProject(), "8 0");
    auto* role = namedPart<QComboBox>(panel, "inspector.role");
    EXPECT_EQ(role->currentIndex(), 1) << "Data cell";
    // Scope is for header cells. It is disabled while the role is a data cell and enabled once the
    // role becomes "TH" below.
    EXPECT_FALSE(namedPart<QComboBox>(panel, "inspector.scope")->isEnabled());
    role->setFocus();
    // One step up moves the choice from index 1 to index 0, which the draft records as "TH".
    QTest::keyClick(role, Qt::Key_Up);
    EXPECT_EQ(draft.role(), "TH");
    EXPECT_TRUE(namedPart<QComboBox>(panel, "inspector.scope")->isEnabled());

    model.setAgentControlEnabled(true);
    EXPECT_FALSE(panel.applyButton()->isEnabled());
    EXPECT_FALSE(role->isEnabled());
    EXPECT_FALSE(namedPart<QWidget>(panel, "inspector.table")->isEnabled());
    // The typed role is still shown while editing is closed, although it has not been applied. A
    // refresh from the project here would put index 1 back and lose it.
    EXPECT_EQ(role->currentIndex(), 0);
    EXPECT_EQ(panel.statusLine()->text(), "Unapplied changes");
    model.setAgentControlEnabled(false);
    // Reopening editing makes Apply available again without any new typing, because the draft was
    // pending all along.
    EXPECT_TRUE(panel.applyButton()->isEnabled());
}

TEST_F(InspectorPanel, HeaderSwitchesAndClearingEditTheTypedSet) {
    LocalProject project = inspectorProject();
    PDFInspection inspection = *project.inspection;
    // One header points at a real cell and one at an element that could not be resolved. The
    // second has no checkbox, so it can only be removed by the clear button.
    inspection.nodes[7].headers = {"7 0", "unresolved:44 0"};
    project.inspection = inspection;
    showWith(project, "8 0");
    auto* headers = namedPart<QWidget>(panel, "inspector.headers");
    // The tool button is clicked before the checkboxes are collected, so that they are in place
    // when findChildren() runs.
    headers->findChild<QToolButton*>()->click();
    const QList<QCheckBox*> toggles = headers->findChildren<QCheckBox*>();
    ASSERT_EQ(toggles.size(), 2) << "both header cells of the table";
    EXPECT_TRUE(toggles[0]->isChecked());
    toggles[1]->click();
    // Switching the second box on adds "9 0" and leaves the other two entries alone. The
    // unresolved one must survive, or a single click would drop a reference the person never
    // touched.
    EXPECT_EQ(draft.headers(), (std::set<std::string>{"7 0", "9 0", "unresolved:44 0"}));
    namedPart<QPushButton>(panel, "inspector.clearUnresolved")->click();
    EXPECT_EQ(draft.headers(), (std::set<std::string>{"7 0", "9 0"}));
    // With no unresolved entry left in the draft the clear button has nothing to do and hides.
    EXPECT_FALSE(namedPart<QPushButton>(panel, "inspector.clearUnresolved")->isVisible());
}

TEST_F(InspectorPanel, SelectingAnotherElementAppliesWhatWasTyped) {
    showWith(inspectorProject(), "2 0");
    // Setting the draft directly leaves it pending just as typing would. This test is about what
    // the change of selection does with it.
    draft.setAlt("Sales by region");
    model.setSelectedNode("3 0");
    ASSERT_EQ(model.project()->edits.nodes.size(), 1u);
    // The edit must carry the id of the element that was left, "2 0". If the draft moved to the
    // new selection before committing, the text would land on "3 0".
    EXPECT_EQ(model.project()->edits.nodes[0].id, "2 0");
    EXPECT_EQ(model.notice(), "Your edits were saved to the draft.");
    EXPECT_EQ(namedPart<QLineEdit>(panel, "inspector.nodeLanguage")->text(), "en");
}

TEST_F(InspectorPanel, AnUndoUnderneathShowsTheProjectsValuesAgain) {
    showWith(inspectorProject(), "2 0");
    draft.setAlt("Sales by region");
    panel.applyButton()->click();
    // The undo is made on a copy and handed back through update(), so the panel hears of it only
    // as a changed project, not as an action of its own.
    LocalProject undone = *model.project();
    undone.undoChange();
    model.update(undone);
    EXPECT_EQ(namedPart<QPlainTextEdit>(panel, "inspector.alt")->toPlainText(), "");
    EXPECT_FALSE(draft.pending());
}

// The running window's hooks reach the inspector's draft: the model commits typed values
// before it opens, validates or quits, and the periodic cycle keeps them for recovery.
TEST_F(InspectorPanel, TheWindowsHooksCommitTheInspectorsTypedValues) {
    test::AgentDoubles agentDoubles;
    // The controller works on services from the doubles, and the window on the model, the
    // controller and the requests. Declaring them in this order lets the window be destroyed
    // first.
    AgentController agents{agentDoubles.services()};
    OpenRequests requests;
    MainWindow window{model, agents, requests};
    openStored(inspectorProject());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    model.setSelectedNode("3 0");
    // The window has its own Inspector with its own draft. The fixture's panel and draft are not
    // the ones under test here.
    auto* inspector = window.findChild<Inspector*>();
    ASSERT_NE(inspector, nullptr);
    auto* language = namedPart<QLineEdit>(*inspector, "inspector.nodeLanguage");
    language->setFocus();
    // Selecting the text first makes the typing replace the "en" already in the field. Otherwise
    // the two would run together.
    language->selectAll();
    QTest::keyClicks(language, "de");
    // The hook is checked before it is called, so a window that never installed it fails here with
    // a clear message.
    ASSERT_TRUE(model.saveTypedEdits);
    model.saveTypedEdits();
    ASSERT_EQ(model.project()->edits.nodes.size(), 1u);
    EXPECT_EQ(model.project()->edits.nodes[0].language, "de");
}

// A value longer than its lines ends in "…" on the last one; the label keeps the whole text for
// a screen reader, and a short value shows whole on one line.
TEST(LineLimitedLabelTest, ALongValueEndsInAnEllipsisOnItsLastLine) {
    LineLimitedLabel label(3, nullptr);
    // Sixty words cannot fit on three lines of 150 pixels, so the text is certain to be cut
    // whatever font the platform picks.
    QString words;
    for (int i = 0; i < 60; ++i)
        words += QStringLiteral("region%1 ").arg(i);
    label.setText(words);
    const int lineSpacing = label.fontMetrics().lineSpacing();
    // The height stops at the limit of three lines however long the text is. It is measured in the
    // label's own line spacing, so the test does not depend on a font size.
    EXPECT_EQ(label.heightForWidth(150), 3 * lineSpacing);
    // The label takes the same width that was measured, so the shown text is laid out on the lines
    // counted above.
    label.resize(150, label.heightForWidth(150));
    EXPECT_TRUE(label.shownText().startsWith(QStringLiteral("region0 region1")));
    EXPECT_TRUE(label.shownText().endsWith(QChar(0x2026))) << label.shownText().toStdString();
    EXPECT_EQ(label.text(), words);

    label.setText(QStringLiteral("Sales\nchart"));
    // Were the line break kept, this value would need two lines. As a space it leaves "Sales
    // chart", which fits on one.
    EXPECT_EQ(label.heightForWidth(150), lineSpacing);
    EXPECT_EQ(label.shownText(), QStringLiteral("Sales chart")) << "line breaks become spaces";
}

// Every control the panel shows is reached by Tab from the first, with a name a screen reader
// announces.
TEST_F(InspectorPanel, TabReachesEveryControlAndEachHasAName) {
    // A figure and a table cell bring up different controls, so both are walked. The trace puts
    // the id into any failure message.
    for (const char* selection : {"2 0", "8 0"}) {
        SCOPED_TRACE(selection);
        showWith(inspectorProject(), selection);
        // Tab moves the focus only within an active window, and being exposed does not make a
        // window active.
        panel.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));
        expectTabReachesNamedControls(panel);
    }
}

} // namespace
} // namespace pelorin::test
