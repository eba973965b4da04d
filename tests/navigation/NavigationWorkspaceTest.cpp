// The "Document navigation" sheet offscreen: leaving with and without changes, the bookmark list
// and form, the page-label groups, the heading proposal over the sheet, and the keyboard walk.

#include "Pelorin/ui/tools/NavigationWorkspace.h"
#include "Pelorin/model/tools/BookmarkDraft.h"
#include "Pelorin/ui/tools/BookmarkEditor.h"
#include "Pelorin/ui/tools/HeadingProposalView.h"
#include "Pelorin/ui/tools/PageLabelEditor.h"
#include "Pelorin/ui/widgets/sheets/FittedSheet.h"
#include "tests/model_document/ModelDoubles.h"
#include "tests/navigation/FakeNavigationHost.h"
#include "tests/support/TabWalk.h"
#include "tests/ui/UiDoubles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace pelorin {
namespace {

class NavigationSheet : public ::testing::Test {
protected:
    test::FakeNavigationHost* host = nullptr;
    test::ManualExecutor executor;
    test::RecordingAnnouncer announcer;
    QDialog dialog;
    NavigationWorkspace* sheet = nullptr;
    int closes = 0;

    // Opens the sheet over `project` (none: no project open).
    void open(std::optional<LocalProject> project, bool propose = false) {
        auto fake = std::make_unique<test::FakeNavigationHost>();
        fake->open = std::move(project);
        fake->proposeBookmarks = propose;
        host = fake.get();
        sheet = new NavigationWorkspace(
            std::move(fake), executor,
            [](const PDFInspection&, const PDFEdits&, const SharedBytes&) {
                return HeadingOutlineProposal{
                    {{"h1", 1, "Findings", 4}, {"h2", 2, "Method", 4}}, 0, 0};
            },
            announcer, [this] { ++closes; }, &dialog);
        auto* layout = new QVBoxLayout(&dialog);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(sheet);
        dialog.resize(NavigationWorkspace::wanted);
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }

    static void deliver() {
        for (int round = 0; round < 3; ++round)
            QCoreApplication::processEvents();
    }

    void settle() {
        deliver();
        while (executor.runNext())
            deliver();
    }

    BookmarkEditor& bookmarks() const { return *sheet->bookmarks(); }

    static QString rowText(QListWidget& list, int row) { return list.item(row)->text(); }
};

TEST_F(NavigationSheet, EscapeCancelsAndAsksOnlyAfterAChange) {
    open(test::navigationProject());
    QTest::keyClick(&dialog, Qt::Key_Escape);
    // A shortcut presses its button visibly, a moment later.
    for (int wait = 0; wait < 100 && closes == 0; ++wait)
        QTest::qWait(10);
    EXPECT_EQ(closes, 1) << "nothing changed: Escape closes";

    bookmarks().titleField()->setFocus();
    QTest::keyClicks(bookmarks().titleField(), "s");
    EXPECT_EQ(sheet->model().entries().front().title, "Intros");
    sheet->cancelButton()->click();
    QMessageBox* question = sheet->discardConfirmation();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->text(), "Discard your navigation changes?");
    question->findChild<QPushButton*>("navigation.discard.keep")->click();
    deliver();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(sheet->model().entries().front().title, "Intros") << "Keep editing loses nothing";

    sheet->cancelButton()->click();
    sheet->discardConfirmation()->findChild<QPushButton*>("navigation.discard.discard")->click();
    deliver();
    EXPECT_EQ(closes, 2);
    EXPECT_TRUE(host->stores.empty());
}

TEST_F(NavigationSheet, ListsTheTreeIndentedAndFollowsTheSelection) {
    LocalProject project = test::navigationProject();
    PDFEdits edits;
    std::vector<OutlineEntry> outline;
    for (int level = 0; level <= 32; ++level)
        outline.push_back(
            {"c" + std::to_string(level),
             level == 0 ? std::nullopt : std::optional("c" + std::to_string(level - 1)),
             "Level " + std::to_string(level), 1});
    outline.push_back({"stray", "missing", "Stray", 2});
    edits.outline = outline;
    project.change(edits);
    open(project);
    QListWidget& list = *bookmarks().list();
    ASSERT_EQ(list.count(), 33) << "the stray bookmark no top-level entry reaches is not listed";
    EXPECT_EQ(list.item(32)->data(BookmarkEditor::indentRole).toInt(), 384);
    EXPECT_EQ(list.currentRow(), 0);

    list.setCurrentRow(4);
    EXPECT_EQ(sheet->model().selected(), "c4");
    EXPECT_EQ(bookmarks().titleField()->text(), "Level 4");
    EXPECT_EQ(bookmarks().parentPicker()->currentText(), "Level 3");

    // The parent of a bookmark that names no entry is shown as no choice.
    sheet->model().setSelected("stray");
    EXPECT_EQ(bookmarks().parentPicker()->currentIndex(), -1);
    EXPECT_FALSE(bookmarks().destinationSwitch()->isEnabled());
}

// The list is brought up to date in place, row by row: after every kind of edit it lists the
// draft in tree order with each row's id, title and level, the selection on its row, and rows
// the edit did not reach keep their items.
TEST_F(NavigationSheet, TheListFollowsEveryEditInTreeOrder) {
    LocalProject project = test::navigationProject();
    PDFEdits edits;
    edits.outline = std::vector<OutlineEntry>{
        {"a", std::nullopt, "A", 1},   {"a1", "a", "A one", 1},     {"a2", "a", "A two", 1},
        {"a21", "a2", "A two one", 1}, {"b", std::nullopt, "B", 2}, {"c", std::nullopt, "C", 3}};
    project.change(edits);
    open(project);
    NavigationModel& model = sheet->model();
    QListWidget& list = *bookmarks().list();
    const auto expectListed = [&](const char* after) {
        const std::vector<OutlineEntry>& entries = model.entries();
        const std::vector<BookmarkDraft::Row> rows = BookmarkDraft::rows(entries);
        ASSERT_EQ(list.count(), static_cast<int>(rows.size())) << after;
        for (std::size_t index = 0; index < rows.size(); ++index) {
            const OutlineEntry& entry = entries[rows[index].index];
            const QListWidgetItem& item = *list.item(static_cast<int>(index));
            EXPECT_EQ(item.data(Qt::UserRole).toString().toStdString(), entry.id) << after;
            EXPECT_EQ(item.text().toStdString(), entry.title) << after;
            EXPECT_EQ(item.data(BookmarkEditor::indentRole).toInt(),
                      rows[index].depth * BookmarkEditor::indentPerLevel)
                << after;
            EXPECT_EQ(item.data(Qt::AccessibleDescriptionRole).toString(),
                      QStringLiteral("Level %1").arg(rows[index].depth + 1))
                << after;
        }
        const QListWidgetItem* current = list.currentItem();
        ASSERT_EQ(current != nullptr, model.selected().has_value()) << after;
        if (current) {
            EXPECT_EQ(current->data(Qt::UserRole).toString().toStdString(), *model.selected())
                << after;
        }
    };
    expectListed("opening");

    QListWidgetItem* lastRow = list.item(list.count() - 1);
    model.setSelected("a");
    bookmarks().laterButton()->click();
    expectListed("moving a bookmark with its subtree later");
    EXPECT_EQ(rowText(list, 0), "B");
    EXPECT_EQ(list.item(list.count() - 1), lastRow) << "a row the move did not reach is kept";

    model.setSelected("a21");
    bookmarks().titleField()->setFocus();
    QTest::keyClicks(bookmarks().titleField(), "!");
    expectListed("typing a title");
    EXPECT_EQ(QApplication::focusWidget(), bookmarks().titleField());

    model.setSelected("a2");
    bookmarks().earlierButton()->click();
    expectListed("moving a child earlier");
    model.chooseParent("");
    expectListed("moving a child to the top level");
    model.setSelected("a");
    bookmarks().removeButton()->click();
    expectListed("removing a bookmark with a child");
    bookmarks().addButton()->click();
    expectListed("adding a bookmark");
    model.chooseParent("b");
    expectListed("nesting the new bookmark");
    while (list.count() > 0)
        bookmarks().removeButton()->click();
    expectListed("removing every bookmark");
}

TEST_F(NavigationSheet, AddedAndExistingBookmarksShowTheirDestinations) {
    open(test::navigationProject());
    BookmarkEditor& editor = bookmarks();
    EXPECT_TRUE(editor.preservedNote()->isVisibleTo(sheet));
    EXPECT_FALSE(editor.pageStepper()->isVisibleTo(sheet));
    editor.destinationSwitch()->click();
    EXPECT_FALSE(editor.preservedNote()->isVisibleTo(sheet));
    ASSERT_TRUE(editor.pageStepper()->isVisibleTo(sheet));
    EXPECT_EQ(editor.pageStepper()->value(), 1);
    EXPECT_EQ(editor.pageStepper()->maximum(), 10);
    editor.destinationSwitch()->click();
    EXPECT_TRUE(editor.preservedNote()->isVisibleTo(sheet));

    editor.addButton()->click();
    QListWidget& list = *editor.list();
    EXPECT_EQ(rowText(list, list.currentRow()), "New bookmark");
    EXPECT_EQ(list.currentRow(), list.count() - 1);
    EXPECT_TRUE(editor.destinationSwitch()->isChecked());
    EXPECT_FALSE(editor.destinationSwitch()->isEnabled());
    EXPECT_EQ(editor.titleField()->text(), "New bookmark");

    // A refused parent choice shows the validator's sentence and keeps the parent.
    sheet->model().setSelected("a");
    QComboBox& parent = *editor.parentPicker();
    parent.setCurrentIndex(parent.findText("Scope"));
    emit parent.activated(parent.currentIndex());
    EXPECT_EQ(sheet->errorLine()->text(),
              "Bookmark parents must exist, without cycles or more than 32 levels.");
    EXPECT_TRUE(sheet->errorLine()->isVisibleTo(sheet));
    EXPECT_TRUE(announcer.said.contains(sheet->errorLine()->text()));
    EXPECT_EQ(parent.currentText(), "Top level");

    while (list.count() > 0)
        editor.removeButton()->click();
    EXPECT_FALSE(editor.form()->isVisibleTo(sheet)) << "nothing selected: an empty right pane";
    EXPECT_FALSE(editor.removeButton()->isEnabled());
}

TEST_F(NavigationSheet, PageLabelGroupsFollowTheRanges) {
    LocalProject project = test::navigationProject();
    PDFInspection inspection = *project.inspection;
    inspection.pageCount = 3;
    project.inspection = inspection;
    open(project);
    sheet->modeButton(NavigationModel::Mode::labels)->click();
    PageLabelEditor& labels = *sheet->pageLabels();
    ASSERT_TRUE(labels.isVisibleTo(sheet));
    ASSERT_EQ(labels.ranges().size(), 2u);
    EXPECT_EQ(labels.ranges()[0].numbering->currentText(), "i, ii, iii");
    EXPECT_EQ(labels.ranges()[1].page->value(), 3) << "a range beyond the pages shows the last";
    EXPECT_EQ(labels.ranges()[1].page->maximum(), 3);

    labels.addButton()->click();
    ASSERT_EQ(labels.ranges().size(), 3u);
    EXPECT_FALSE(labels.addButton()->isEnabled()) << "as many ranges as pages";
    labels.ranges()[2].remove->click();
    deliver();
    EXPECT_EQ(labels.ranges().size(), 2u);
    EXPECT_TRUE(labels.addButton()->isEnabled());

    labels.ranges()[0].prefix->setFocus();
    QTest::keyClicks(labels.ranges()[0].prefix, "A-");
    EXPECT_EQ(sheet->model().labels()[0].prefix, "A-");
    EXPECT_EQ(QApplication::focusWidget(), labels.ranges()[0].prefix) << "typing keeps focus";

    sheet->modeButton(NavigationModel::Mode::bookmarks)->click();
    sheet->modeButton(NavigationModel::Mode::labels)->click();
    EXPECT_EQ(labels.ranges()[0].prefix->text(), "A-") << "modes share one draft";
}

TEST_F(NavigationSheet, TheProposalOpensOverTheSheetAndAddsTheChosenHeadings) {
    open(test::navigationProject(), true);
    EXPECT_EQ(sheet->proposalSheet(), nullptr) << "not before the page text is read";
    settle();
    QDialog* proposal = sheet->proposalSheet();
    ASSERT_NE(proposal, nullptr);
    auto* view = proposal->findChild<HeadingProposalView*>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(proposal->windowModality(), Qt::WindowModal);
    const auto* fitted = proposal->findChild<FittedSheet*>();
    ASSERT_NE(fitted, nullptr);
    EXPECT_EQ(fitted->wanted(), QSize(680, 600));
    view->selectAllButton()->click();
    view->addButton()->click();
    deliver();
    EXPECT_EQ(sheet->proposalSheet(), nullptr);
    EXPECT_FALSE(sheet->model().proposing());
    const std::vector<OutlineEntry>& entries = sheet->model().entries();
    ASSERT_EQ(entries.size(), 6u);
    EXPECT_EQ(entries[4].title, "Findings");
    EXPECT_EQ(entries[5].parent, entries[4].id);
    EXPECT_EQ(sheet->model().selected(), entries[4].id);
    EXPECT_EQ(rowText(*bookmarks().list(), bookmarks().list()->currentRow()), "Findings");

    bookmarks().proposeButton()->click();
    settle();
    ASSERT_NE(sheet->proposalSheet(), nullptr);
    sheet->proposalSheet()->reject();
    deliver();
    EXPECT_FALSE(sheet->model().proposing()) << "closing the proposal adds nothing";
    EXPECT_EQ(sheet->model().entries().size(), 6u);
}

TEST_F(NavigationSheet, ANavigationReasonShowsInsteadOfTheEditors) {
    LocalProject project = test::navigationProject();
    PDFInspection inspection = *project.inspection;
    inspection.navigationReason = "The outline could not be read safely.";
    project.inspection = inspection;
    open(project);
    EXPECT_TRUE(sheet->reasonLine()->isVisibleTo(sheet));
    EXPECT_EQ(sheet->reasonLine()->text(), "The outline could not be read safely.");
    EXPECT_FALSE(sheet->bookmarks()->isVisibleTo(sheet));
    EXPECT_FALSE(sheet->pageLabels()->isVisibleTo(sheet));
    sheet->cancelButton()->click();
    EXPECT_EQ(closes, 1) << "closes without asking";
}

TEST_F(NavigationSheet, EveryControlIsReachedByTabAndNamed) {
    open(test::navigationProject());
    test::expectTabReachesNamedControls(*sheet);
    sheet->modeButton(NavigationModel::Mode::labels)->click();
    test::expectTabReachesNamedControls(*sheet);

    host->editing = false;
    host->changed();
    EXPECT_FALSE(sheet->saveButton()->isEnabled());
}

TEST_F(NavigationSheet, WithoutAProjectTheSheetStartsEmpty) {
    open(std::nullopt);
    EXPECT_EQ(bookmarks().list()->count(), 0);
    EXPECT_FALSE(sheet->saveButton()->isEnabled());
    EXPECT_FALSE(bookmarks().proposeButton()->isEnabled());
    bookmarks().addButton()->click();
    EXPECT_FALSE(bookmarks().destinationSwitch()->isEnabled());
    EXPECT_EQ(bookmarks().pageStepper()->maximum(), 1);
}

} // namespace
} // namespace pelorin
