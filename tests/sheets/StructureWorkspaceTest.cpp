// The structure workspace sheet over the open document model: drops in its element list, its
// pickers and buttons, the keys of its header, the leave confirmation, the sheets it hosts, and
// how the main window presents it.

#include "Pelorin/ui/structure/StructureWorkspace.h"
#include "tests/support/AgentDoubles.h"
#include "tests/support/SheetLayout.h"
#include "tests/support/TabWalk.h"

#include "Pelorin/model/agent/AgentController.h"
#include "Pelorin/model/structure/DocumentStructureHost.h"
#include "Pelorin/model/structure/StructureWorkspaceModel.h"
#include "Pelorin/ui/shell/ContentView.h"
#include "Pelorin/ui/shell/SheetPresenter.h"
#include "Pelorin/ui/structure/StructureDraftPreview.h"
#include "Pelorin/ui/structure/StructureElementColumn.h"
#include "Pelorin/ui/structure/StructureElementListModel.h"
#include "Pelorin/ui/structure/StructureHostedSheets.h"
#include "Pelorin/ui/structure/StructurePageColumn.h"
#include "Pelorin/ui/structure/StructurePropertyEditor.h"
#include "Pelorin/ui/structure/TableWorkspace.h"
#include "core/model/EngineVersion.h"
#include "core/structure/StructurePlan.h"
#include "tests/model_document/ModelFixture.h"
#include "tests/structure_workspace/WorkspaceFixture.h"
#include "tests/ui/UiDoubles.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTest>
#include <QTextBrowser>

#include <set>

namespace pelorin::test {
namespace {

// Tests the workspace at two levels. The first group builds the sheet on a document host over the
// fixture's model, with an executor that has the plan ready when build() returns. The window group
// sets a flag in the model instead and lets the main window present the sheet in a dialog, where
// closing, shortcuts and hosted sheets can be tried. Checks pair what the widgets show with the
// workspace model behind them, and a saved draft is looked for in the project's edits. Some
// reactions come only on a later turn of the event loop, so the helpers deliver pending events
// before results are read.
constexpr const char* savedNotice =
    "Structure draft saved. Validate to check the new PDF; a person still needs to review it.";

// A project the current engine inspected, so opening it keeps its inspection; its table cells
// span one row and column, as the engine reports them.
LocalProject current(LocalProject project) {
    // The project must have an inspection: it is dereferenced here, changed as a copy and then put
    // back.
    PDFInspection inspection = *project.inspection;
    inspection.engineVersion = std::string(currentEngineVersion);
    for (PDFNode& tag : inspection.nodes)
        if (tag.role == "TH" || tag.role == "TD")
            tag.rowSpan = tag.colSpan = 1;
    project.inspection = std::move(inspection);
    return project;
}

class StructureWorkspaceTest : public ModelFixture {
protected:
    // The announcer and the executor are handed to the sheet and its host, so they are declared
    // before it: members are destroyed in reverse order, which takes the sheet down first.
    RecordingAnnouncer announcer;
    InlineExecutor preparation;
    std::unique_ptr<StructureWorkspace> sheet;
    int closed = 0;

    // Open the project first, as the host starts from the model's document. Calling this again
    // replaces the sheet, which the tests that loop over cases rely on; the new sheet is made
    // before the old one is destroyed, so for a moment both stand over the same model.
    void build() {
        sheet = std::make_unique<StructureWorkspace>(
            std::make_unique<DocumentStructureHost>(model, preparation), announcer,
            [this] { ++closed; });
        sheet->resize(StructureWorkspace::wanted);
        sheet->show();
    }
    StructureWorkspaceModel& workspace() const { return sheet->model(); }
    StructureElementListModel& rows() const { return sheet->elements()->rows(); }
    // Finds a button by its visible text, converted from UTF-8 because some texts end in an
    // ellipsis character. The check is an EXPECT because an ASSERT can't be used in a function
    // that returns a value.
    QPushButton* button(const char* text) const {
        QPushButton* found = sheet->elements()->button(QString::fromUtf8(text));
        EXPECT_NE(found, nullptr) << text;
        return found;
    }
    // Goes through the list's selection model, as a click would, so the sheet's own handling of a
    // row change runs. Events are delivered afterwards because the sheet may put the selection
    // back on the next turn.
    void select(const std::string& id) {
        sheet->elements()->list()->selectionModel()->setCurrentIndex(
            rows().index(rows().rowOf(id)), QItemSelectionModel::ClearAndSelect);
        deliver();
    }
    // Drops the rows at `from` before the row at `to` (-1: below the last row), as the list does.
    bool drop(std::vector<int> from, int to) {
        QModelIndexList dragged;
        for (int row : from)
            dragged << rows().index(row);
        // mimeData() returns a new object that the caller owns, hence the unique_ptr.
        std::unique_ptr<QMimeData> data(rows().mimeData(dragged));
        // The result says only that the list accepted the drop. A move that the workspace refuses
        // still gives true here and shows up as the workspace's error.
        const bool taken = rows().dropMimeData(data.get(), Qt::MoveAction, to, 0, QModelIndex());
        deliver();
        return taken;
    }
    // Read from the workspace model and not from the Qt list model, so a move counts only once it
    // has reached the plan's own rows.
    std::vector<std::string> listed() const {
        std::vector<std::string> ids;
        for (std::size_t row = 0; row < workspace().rowCount(); ++row)
            ids.push_back(workspace().row(row).id);
        return ids;
    }
};

// List order of the tagged project: doc, h, p1, p2, t, tr, th, td, fig.
TEST_F(StructureWorkspaceTest, DropsBetweenRowsReachTheWorkspaceWithListPositions) {
    struct Case {
        const char* name;
        std::vector<int> from;
        int to;
        std::vector<std::string> listed;
        std::optional<std::string> error;
        std::optional<std::string> selected;
    };
    const std::vector<std::string> unchanged{"doc", "h", "p1", "p2", "t", "tr", "th", "td", "fig"};
    const std::string inside = "An element can't be moved inside itself.";
    // Positions count rows of the flat list, from doc at 0 to fig at 8. Dropping row 3 at 1 puts
    // p2 before h. Dropping row 4 at 6 would put t before th, which lies inside t, so it is
    // refused. An accepted move selects the moved element; a refused one leaves both the order and
    // the selection on h alone.
    const Case cases[] = {
        {"before an earlier sibling",
         {3},
         1,
         {"doc", "p2", "h", "p1", "t", "tr", "th", "td", "fig"},
         std::nullopt,
         "p2"},
        {"below the last row takes the last row's parent",
         {1},
         -1,
         {"doc", "p1", "p2", "t", "tr", "th", "td", "fig", "h"},
         std::nullopt,
         "h"},
        {"right onto itself", {2}, 2, unchanged, inside, "h"},
        {"under one of its own descendants", {4}, 6, unchanged, inside, "h"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openStored(current(taggedProject()));
        model.setSelectedNode("h");
        // The announcer outlives each case's sheet. The last two cases expect the same message, so
        // without this the first announcement would satisfy the second check.
        announcer.said.clear();
        build();
        EXPECT_TRUE(drop(c.from, c.to));
        EXPECT_EQ(listed(), c.listed);
        EXPECT_EQ(workspace().error(), c.error);
        EXPECT_EQ(workspace().selected(), c.selected);
        // isVisibleTo() asks whether the line would show if the sheet did, so the answer doesn't
        // depend on the state of the window.
        EXPECT_EQ(sheet->errorLine()->isVisibleTo(sheet.get()), c.error.has_value());
        if (c.error) {
            EXPECT_TRUE(announcer.said.contains(QString::fromStdString(*c.error)));
        }
    }
}

TEST_F(StructureWorkspaceTest, RowsTakeDropsOnlyBetweenThem) {
    openStored(current(taggedProject()));
    build();
    const QModelIndex row = rows().index(2);
    // Qt asks the target index for its flags: a row stands for a drop onto that row, the invalid
    // index for a drop between top-level rows. Refusing the first and allowing the second limits
    // drops to the gaps.
    EXPECT_FALSE(rows().flags(row).testFlag(Qt::ItemIsDropEnabled));
    EXPECT_TRUE(rows().flags(QModelIndex()).testFlag(Qt::ItemIsDropEnabled));
    std::unique_ptr<QMimeData> data(rows().mimeData({rows().index(3)}));
    // Row and column -1 with a valid parent is how Qt reports a drop directly on an item.
    EXPECT_FALSE(rows().canDropMimeData(data.get(), Qt::MoveAction, -1, -1, row));
    EXPECT_TRUE(rows().canDropMimeData(data.get(), Qt::MoveAction, 2, 0, QModelIndex()));
    // The text looks like a row number but doesn't come from this list's own mimeData(), so the
    // drop is turned down before the workspace is asked and no error appears.
    QMimeData foreign;
    foreign.setText(QStringLiteral("3"));
    EXPECT_FALSE(rows().dropMimeData(&foreign, Qt::MoveAction, 1, 0, QModelIndex()));
    EXPECT_EQ(workspace().error(), std::nullopt);
}

TEST_F(StructureWorkspaceTest, RolePickerOffersItsSectionsAndTheCellFieldsFollowTheRole) {
    openStored(current(taggedProject()));
    // A header cell is chosen because it shows both the scope and the span fields, which the later
    // role changes then take away in turn.
    model.setSelectedNode("th");
    build();
    StructurePropertyEditor* editor = sheet->properties();
    QComboBox* roles = editor->rolePicker();
    QStringList shown;
    for (int i = 0; i < roles->count(); ++i)
        shown << roles->itemText(i);
    EXPECT_EQ(shown.first(), "Common");
    EXPECT_TRUE(shown.contains("More"));
    // The heading "Common" takes index 0 and the common roles follow it, so with n of them "More"
    // stands at n + 1.
    EXPECT_EQ(shown.indexOf("More"), 1 + static_cast<int>(workspace().commonRoles().size()));
    const auto* items = qobject_cast<QStandardItemModel*>(roles->model());
    EXPECT_FALSE(items->item(0)->isSelectable()) << "a heading is not a choice";
    EXPECT_EQ(roles->currentData().toString(), "TH");
    EXPECT_FALSE(shown.contains("Artifact")) << "a tagged document offers no artifact";
    EXPECT_TRUE(editor->scopePicker()->isVisibleTo(editor));
    EXPECT_TRUE(editor->rowSpanStepper()->isVisibleTo(editor));

    roles->setCurrentIndex(roles->findData(QStringLiteral("TD")));
    // QComboBox emits activated() only for a choice made by the user, not for setCurrentIndex(),
    // so the test sends it to stand for the user's choice.
    emit roles->activated(roles->currentIndex());
    EXPECT_EQ(workspace().role(), "TD");
    EXPECT_FALSE(editor->scopePicker()->isVisibleTo(editor)) << "scope is for header cells only";
    EXPECT_TRUE(editor->colSpanStepper()->isVisibleTo(editor));

    roles->setCurrentIndex(roles->findData(QStringLiteral("P")));
    emit roles->activated(roles->currentIndex());
    // A paragraph is no table cell, so the span fields that TD still had go as well.
    EXPECT_FALSE(editor->rowSpanStepper()->isVisibleTo(editor));

    // A parent that matches no choice selects none and writes nothing.
    workspace().setParentID("not in the plan");
    EXPECT_EQ(editor->parentPicker()->currentIndex(), -1);
    EXPECT_EQ(workspace().parentID(), "not in the plan");
}

// A span from a damaged document is shown as kept, so validation still reports it.
TEST_F(StructureWorkspaceTest, SpansOutsideTheirRangeAreShownAsKept) {
    LocalProject project = current(taggedProject());
    // The project carries a structure draft of its own, so the workspace opens with this plan, and
    // the odd span put in on the next line, instead of a fresh one.
    project.edits.structure = StructurePlan::initial(*project.inspection);
    find(*project.edits.structure, "td").rowSpan = 5000;
    openStored(project);
    model.setSelectedNode("td");
    build();
    // A spin box clamps values to its range, so showing 5000 means the range made room for it. The
    // check below makes sure that showing the value did not write another one to the plan.
    EXPECT_EQ(sheet->properties()->rowSpanStepper()->value(), 5000);
    EXPECT_EQ(workspace().rowSpan(), 5000);
}

TEST_F(StructureWorkspaceTest, ButtonsAreEnabledAsTheWorkspaceAllows) {
    struct Case {
        const char* name;
        std::string selection;
        bool agentControl;
        std::set<std::string> enabled;
    };
    // Each set names the buttons that are enabled; those of the full list below that are absent
    // must be disabled. "Separate" is in no set, as nothing has been combined in these plans. The
    // third case uses p1, which has siblings on both sides, so that both move buttons stay enabled
    // and only the closed editing takes others away.
    const Case cases[] = {
        {"the first of its siblings",
         "h",
         false,
         {"Later", "Combine with next", "Build table or list…", "Edit table grid…",
          "Local suggestions…", "Images, text and formulas…", "Add container",
          "Remove empty element"}},
        {"the last of its siblings",
         "fig",
         false,
         {"Earlier", "Combine with next", "Build table or list…", "Edit table grid…",
          "Local suggestions…", "Images, text and formulas…", "Add container",
          "Remove empty element"}},
        // Removing an empty element and adding a container do not depend on editing.
        {"editing closed",
         "p1",
         true,
         {"Earlier", "Later", "Add container", "Remove empty element"}},
    };
    const char* all[] = {"Earlier",
                         "Later",
                         "Combine with next",
                         "Separate",
                         "Add container",
                         "Build table or list…",
                         "Edit table grid…",
                         "Local suggestions…",
                         "Remove empty element",
                         "Images, text and formulas…"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openStored(current(taggedProject()));
        model.setAgentControlEnabled(false);
        model.setSelectedNode(c.selection);
        build();
        // Switched only after the sheet is built, so the buttons have to follow a change made
        // while the sheet is open.
        model.setAgentControlEnabled(c.agentControl);
        for (const char* text : all)
            EXPECT_EQ(button(text)->isEnabled(), c.enabled.contains(text)) << text;
        EXPECT_EQ(sheet->saveButton()->isEnabled(), !c.agentControl);
        // These tools are hidden for a tagged document, not merely disabled.
        for (const char* untaggedOnly :
             {"Propose tags…", "Select page region…", "Split text into runs"})
            EXPECT_FALSE(button(untaggedOnly)->isVisibleTo(sheet.get())) << untaggedOnly;
        EXPECT_TRUE(button("Images, text and formulas…")->isVisibleTo(sheet.get()));
    }
    // The last case leaves agent control on, so it is switched off again before the test ends.
    model.setAgentControlEnabled(false);
}

// While the plan is prepared the sheet says so in place of its columns and offers nothing that
// acts on a plan; the columns follow once the plan arrives.
TEST_F(StructureWorkspaceTest, SaysWhileThePlanIsPrepared) {
    openStored(current(taggedProject()));
    // Holds the preparation back until runNext(), which makes the state in between observable. It
    // is declared before the sheet so that it outlives it.
    ManualExecutor later;
    // Built by hand because build() uses the fixture's executor, with which the plan is there at
    // once and the preparing state could not be seen.
    StructureWorkspace preparing(std::make_unique<DocumentStructureHost>(model, later), announcer,
                                 [] {});
    preparing.resize(StructureWorkspace::wanted);
    preparing.show();
    EXPECT_TRUE(preparing.showsPreparing());
    EXPECT_FALSE(preparing.saveButton()->isEnabled());
    const auto* busy =
        preparing.findChild<QProgressBar*>(QStringLiteral("structure.preparing.progress"));
    ASSERT_TRUE(busy);
    EXPECT_TRUE(busy->isVisibleTo(&preparing));
    EXPECT_EQ(busy->accessibleName(), QStringLiteral("Preparing the structure…"));

    // True means that a task was waiting, so the sheet had queued its preparation. The checks
    // after it deliver no events: the columns must be in place when the task returns.
    ASSERT_TRUE(later.runNext());
    EXPECT_FALSE(preparing.showsPreparing());
    EXPECT_TRUE(preparing.saveButton()->isEnabled());
    // One row for each element of the tagged project, doc to fig.
    EXPECT_EQ(preparing.elements()->rows().rowCount(), 9);
}

TEST_F(StructureWorkspaceTest, AnUntaggedDocumentShowsItsToolsAndOffersArtifacts) {
    openStored(current(untaggedProject()));
    build();
    select("a");
    for (const char* untaggedOnly :
         {"Propose tags…", "Select page region…", "Split text into runs"})
        EXPECT_TRUE(button(untaggedOnly)->isVisibleTo(sheet.get())) << untaggedOnly;
    EXPECT_TRUE(button("Split text into runs")->isEnabled());
    QComboBox* roles = sheet->properties()->rolePicker();
    EXPECT_GE(roles->findData(QStringLiteral("Artifact")), 0);

    const std::size_t before = workspace().plan().size();
    button("Split text into runs")->click();
    // The split element stays in the plan as one of the three, so only two are added. It also
    // keeps the selection, as the last check shows.
    EXPECT_EQ(workspace().plan().size(), before + 2) << "one element per run of three";
    // The Qt list model has to follow a plan that grew through a button, not only the one it was
    // built with.
    EXPECT_EQ(rows().rowCount(), static_cast<int>(workspace().plan().size()));
    EXPECT_EQ(workspace().selected(), "a");
}

// At its size the workspace has room for every control: the three tools an untagged document
// adds below the others, and the fields of a table cell whose header, row and table are named by
// long texts (the cell's header is a check box named by its text, its parent a picker of named
// elements).
TEST_F(StructureWorkspaceTest, AtItsSizeEveryControlHasRoom) {
    openStored(current(untaggedProject()));
    build();
    select("a");
    // Makes sure the extra tools are showing; if they were hidden, the layout check below would
    // not test the room they need.
    ASSERT_TRUE(button("Split text into runs")->isVisibleTo(sheet.get()));
    {
        SCOPED_TRACE("an untagged document");
        expectControlsInside(*sheet);
    }

    LocalProject project = current(taggedProject());
    PDFInspection inspection = *project.inspection;
    const std::string longText = "Quarterly revenue by region and product line, restated for the "
                                 "merged reporting units of the northern division";
    // Both cells get the same long text, and this map replaces the inspection's marks as a whole.
    // The text then names the header's check box and the choices of the parent picker, the widgets
    // most likely to outgrow their column.
    std::map<std::string, std::vector<PDFMark>> marks;
    for (const char* id : {"th", "td"})
        marks[id] = {PDFMark{2, "text", longText, std::nullopt, std::nullopt}};
    inspection.nodeMarks = std::move(marks);
    project.inspection = std::move(inspection);
    openStored(project);
    build();
    select("td");
    // The header section must be showing and hold at least one check box, or the long texts would
    // not be part of what is measured.
    ASSERT_TRUE(sheet->findChild<QWidget*>("structure.headers")->isVisibleTo(sheet.get()));
    ASSERT_FALSE(sheet->findChildren<QCheckBox*>("structure.header").isEmpty());
    {
        SCOPED_TRACE("a table cell with long header texts");
        expectControlsInside(*sheet);
    }
}

TEST_F(StructureWorkspaceTest, WithoutAuthoringTheEmptyStateShowsTheReason) {
    LocalProject project = current(sampleProject());
    PDFInspection inspection = *project.inspection;
    // The reason is set on an otherwise ordinary inspection, so it alone has to bring up the empty
    // state, and its text must appear there word for word.
    inspection.authoringReason = "The page content could not be mapped.";
    project.inspection = std::move(inspection);
    openStored(project);
    build();
    EXPECT_TRUE(sheet->showsEmptyState());
    EXPECT_FALSE(sheet->saveButton()->isEnabled());
    EXPECT_EQ(sheet->findChild<QLabel*>("structure.empty.description")->text(),
              "The page content could not be mapped.");
}

// A flagged proposal note marks the element's row and shows, with its reason, under its fields.
TEST_F(StructureWorkspaceTest, AFlaggedProposalShowsInTheRowAndTheEditor) {
    LocalProject project = current(taggedProject());
    // Covers three states: p1 has a flagged note, p2 a note without a flag, and h, selected last,
    // has none.
    project.taggingNotes = std::map<std::string, TaggingNote>{
        {"p1", TaggingNote{"high", "Starts a new column", true, 1}},
        {"p2", TaggingNote{"low", "Reads on", false, 2}}};
    openStored(project);
    model.setSelectedNode("p1");
    build();
    EXPECT_TRUE(
        rows().index(rows().rowOf("p1")).data(StructureElementListModel::flaggedRole).toBool());
    EXPECT_FALSE(
        rows().index(rows().rowOf("p2")).data(StructureElementListModel::flaggedRole).toBool());
    // The flag also ends the row's accessible text, so that it isn't conveyed by sight alone.
    EXPECT_TRUE(rows()
                    .index(rows().rowOf("p1"))
                    .data(Qt::AccessibleTextRole)
                    .toString()
                    .endsWith(", Flagged"));
    auto* note = sheet->properties()->findChild<QWidget*>("structure.note");
    ASSERT_NE(note, nullptr);
    QStringList texts;
    for (QLabel* label : note->findChildren<QLabel*>())
        texts << label->text();
    EXPECT_TRUE(texts.contains("Proposal: High confidence, flagged"))
        << texts.join(" | ").toStdString();
    EXPECT_TRUE(texts.contains("Starts a new column"));

    select("p2");
    // The lines are collected afresh from the same note widget, so p1's texts can't satisfy the
    // check for p2.
    texts.clear();
    for (QLabel* label : note->findChildren<QLabel*>())
        texts << label->text();
    // The whole label has to match, which also shows that ", flagged" is gone for a note without
    // the flag.
    EXPECT_TRUE(texts.contains("Proposal: Low confidence"));
    select("h");
    EXPECT_FALSE(note->isVisibleTo(sheet.get())) << "an element without a note";
}

// Values that do not validate keep the row selected: the list goes back to it on the next turn.
TEST_F(StructureWorkspaceTest, AFailedApplyPutsTheSelectionBack) {
    openStored(current(taggedProject()));
    model.setSelectedNode("p1");
    build();
    QLineEdit* language = sheet->properties()->languageField();
    language->setFocus();
    // "1" is not a language code. Typing it raises nothing yet; the value is applied, and refused,
    // when another row is selected.
    QTest::keyClicks(language, "1");
    select("p2");
    EXPECT_EQ(workspace().selected(), "p1");
    EXPECT_EQ(workspace().error(), "Use a language code such as en-GB or hi.");
    // The list is checked apart from the workspace: the click had already moved the list to p2, so
    // it has to be moved back to agree with the workspace's p1.
    const QModelIndexList chosen = sheet->elements()->list()->selectionModel()->selectedIndexes();
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.first().data(StructureElementListModel::idRole).toString(), "p1");

    language->clear();
    QTest::keyClicks(language, "en-GB");
    // With a valid code the same step succeeds, and it must also clear the error left by the
    // refused attempt.
    select("p2");
    EXPECT_EQ(workspace().selected(), "p2");
    EXPECT_EQ(workspace().error(), std::nullopt);
    EXPECT_FALSE(sheet->errorLine()->isVisibleTo(sheet.get()));
}

TEST_F(StructureWorkspaceTest, TheReadingPreviewShowsThePlanInReadingOrder) {
    openStored(current(taggedProject()));
    build();
    StructurePageColumn* middle = sheet->pageColumn();
    EXPECT_TRUE(middle->showsPage());
    // Clicked like a user's switch, so that the flag in the workspace and the view in the column
    // are both seen to change.
    middle->previewSwitch()->click();
    EXPECT_TRUE(workspace().semanticPreview());
    EXPECT_TRUE(middle->showsPreview());
    const QString text = middle->preview()->toPlainText();
    EXPECT_TRUE(text.contains("Heading 1")) << text.toStdString();
    EXPECT_TRUE(text.contains("No description yet")) << "the figure has no description";
}

// Uses present() in place of build(): the fixture's own sheet stays empty, and the one under test
// belongs to the window's dialog. The doubles, the controller and the view are declared in the
// order they depend on each other, so they are destroyed the other way round.
class StructureWorkspaceWindowTest : public StructureWorkspaceTest {
protected:
    test::AgentDoubles agentDoubles;
    AgentController agents{agentDoubles.services()};
    std::unique_ptr<ContentView> view;

    void SetUp() override {
        agents.setEditor(&model);
        view = std::make_unique<ContentView>(model, agents);
        view->setGeometry(100, 50, 1200, 800);
        view->show();
    }
    // The window goes first, and the events its closing leaves behind run while the model and the
    // agents still exist.
    void TearDown() override {
        view.reset();
        deliver();
    }
    // Opens the project and the sheet through the window.
    StructureWorkspace* present(const std::string& selection = "p1") {
        openStored(current(taggedProject()));
        model.setSelectedNode(selection);
        model.setShowStructure(true);
        QDialog* dialog = view->sheets().current();
        EXPECT_NE(dialog, nullptr);
        if (!dialog)
            return nullptr;
        auto* shown = dialog->findChild<StructureWorkspace*>();
        // Shortcuts and key presses reach the sheet only while its dialog is the active window.
        QApplication::setActiveWindow(dialog);
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
        deliver();
        // Growing the main window for the sheet may hand the keyboard back to it meanwhile.
        QApplication::setActiveWindow(dialog);
        EXPECT_EQ(QApplication::activeWindow(), dialog);
        return shown;
    }
    // The box appears on a later turn of the event loop, so events are delivered before it is
    // looked up. Null means that the sheet is not asking.
    QMessageBox* confirmation(StructureWorkspace& shown) {
        deliver();
        return shown.leaveConfirmation();
    }
};

TEST_F(StructureWorkspaceWindowTest, EscapeCancelsAndReturnSavesTheDraft) {
    StructureWorkspace* shown = present();
    ASSERT_NE(shown, nullptr);
    QTest::keyClick(view->sheets().current(), Qt::Key_Escape);
    // A shortcut presses its button visibly, a moment later.
    for (int wait = 0; wait < 100 && model.showStructure(); ++wait)
        QTest::qWait(10);
    EXPECT_FALSE(model.showStructure()) << "nothing changed: Cancel closes at once";
    EXPECT_FALSE(model.project()->edits.structure);

    // The first sheet closed with its dialog, so a new one is presented for the second half.
    shown = present();
    ASSERT_NE(shown, nullptr);
    shown->elements()->button("Combine with next")->click();
    // The focus is in the list on purpose: Return must save the draft from there and not be used
    // up by the list.
    shown->elements()->list()->setFocus();
    QTest::keyClick(shown->elements()->list(), Qt::Key_Return);
    deliver();
    EXPECT_FALSE(model.showStructure());
    ASSERT_TRUE(model.project()->edits.structure);
    // Combining is recorded on the first element, which lists the id of the one it takes in.
    EXPECT_EQ(find(*model.project()->edits.structure, "p1").merges, Ids{"p2"});
    EXPECT_EQ(model.notice(), savedNotice);
}

TEST_F(StructureWorkspaceWindowTest, TheLeaveConfirmationsAnswers) {
    struct Case {
        const char* button;
        bool editingClosed;
        bool stays;
        bool written;
        std::optional<std::string> error;
    };
    // The sheet stays open in two cases: when the user keeps editing, and when saving is chosen
    // but refused. The refused save must give its reason and write nothing, while the changes
    // remain in the sheet.
    const Case cases[] = {
        {"structure.leave.save", false, false, true, std::nullopt},
        {"structure.leave.discard", false, false, false, std::nullopt},
        {"structure.leave.keep", false, true, false, std::nullopt},
        {"structure.leave.save", true, true, false, "Editing is currently unavailable."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + (c.editingClosed ? " while editing is closed" : ""));
        StructureWorkspace* shown = present();
        ASSERT_NE(shown, nullptr);
        shown->elements()->button("Combine with next")->click();
        // Editing is closed only after the change is made, because "Combine with next" is disabled
        // while agent control is on.
        model.setAgentControlEnabled(c.editingClosed);
        shown->cancelButton()->click();
        QMessageBox* box = confirmation(*shown);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), "Save your structure changes?");
        EXPECT_EQ(box->informativeText(), "You have changes that aren't saved to the draft yet.");
        EXPECT_EQ(box->buttonRole(box->findChild<QPushButton*>("structure.leave.discard")),
                  QMessageBox::DestructiveRole);
        // Pressing Escape in the box must count as staying, the answer that neither writes nor
        // loses anything.
        EXPECT_EQ(box->escapeButton(), box->findChild<QPushButton*>("structure.leave.keep"));
        box->findChild<QPushButton*>(c.button)->click();
        deliver();
        EXPECT_EQ(model.showStructure(), c.stays);
        EXPECT_EQ(model.project()->edits.structure.has_value(), c.written);
        // The sheet is looked at only where it stays open; in the other cases its dialog has
        // closed and the pointer must not be used.
        if (c.stays) {
            EXPECT_EQ(shown->model().error(), c.error);
            EXPECT_TRUE(shown->model().changed());
        }
        // Returns to the starting point for the next case: editing open, the sheet closed even if
        // it still holds changes, and nothing left in the store from a case that saved.
        model.setAgentControlEnabled(false);
        model.setShowStructure(false);
        deliver();
        store.stored.clear();
    }
}

// Closing the sheet's window asks like Cancel rather than dropping the changes.
TEST_F(StructureWorkspaceWindowTest, ClosingTheWindowIsCancel) {
    StructureWorkspace* shown = present();
    ASSERT_NE(shown, nullptr);
    shown->elements()->button("Combine with next")->click();
    view->sheets().current()->close();
    // Read straight after close(), before events are delivered: the request to close must not have
    // turned the flag off.
    EXPECT_TRUE(model.showStructure());
    EXPECT_NE(confirmation(*shown), nullptr);
}

TEST_F(StructureWorkspaceWindowTest, TabReachesEveryControlAndEachHasAName) {
    // A header cell brings up the scope and span fields too, so the walk covers more controls than
    // the default paragraph would.
    StructureWorkspace* shown = present("th");
    ASSERT_NE(shown, nullptr);
    expectTabReachesNamedControls(*shown);
}

TEST_F(StructureWorkspaceWindowTest, AHostedSheetShowsWhileItsFlagIsOn) {
    StructureWorkspace* shown = present();
    ASSERT_NE(shown, nullptr);
    using Sheet = StructureWorkspaceModel::HostedSheet;
    shown->elements()->button("Build table or list…")->click();
    // The button only turns the flag on, and the dialog follows from it; both ends are checked
    // because each could fail alone.
    EXPECT_TRUE(shown->model().showing(Sheet::grouping));
    QDialog* grouping = shown->hostedSheets().shown(Sheet::grouping);
    ASSERT_NE(grouping, nullptr);
    EXPECT_TRUE(grouping->isVisible());
    // Rejecting the dialog stands for the user dismissing it. The flag has to follow the dialog
    // here, or the model would still count the sheet as showing.
    grouping->reject();
    deliver();
    EXPECT_FALSE(shown->model().showing(Sheet::grouping));
    EXPECT_EQ(shown->hostedSheets().shown(Sheet::grouping), nullptr);

    // An open sheet reads again whether editing is allowed when agent control starts and ends.
    shown->elements()->button("Edit table grid…")->click();
    // The cast gives null both when no sheet is showing and when it is of another type, so the
    // next check covers the two.
    auto* grid = qobject_cast<TableWorkspace*>(shown->hostedSheets().shown(Sheet::tableWorkspace));
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(grid->backButton()->isEnabled());
    model.setAgentControlEnabled(true);
    EXPECT_FALSE(grid->backButton()->isEnabled());
    model.setAgentControlEnabled(false);
    EXPECT_TRUE(grid->backButton()->isEnabled());
}

} // namespace
} // namespace pelorin::test
