// The structure preview sheet: its rows and summary as the document changes, the selection it
// shares with the document, how tall its rows draw, and how the main window presents it.

#include "Pelorin/ui/panels/StructurePreviewSheet.h"

#include "Pelorin/model/agent/AgentController.h"
#include "Pelorin/model/panels/StructurePreviewLoader.h"
#include "Pelorin/model/panels/StructurePreviewPresentation.h"
#include "Pelorin/ui/panels/StructurePreviewDelegate.h"
#include "Pelorin/ui/panels/StructurePreviewRowModel.h"
#include "Pelorin/ui/shell/ContentView.h"
#include "Pelorin/ui/shell/SheetPresenter.h"
#include "Pelorin/ui/widgets/sheets/SheetHeader.h"
#include "tests/model_document/ModelFixture.h"
#include "tests/model_document/ModelProjects.h"
#include "tests/support/AgentDoubles.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTest>

namespace pelorin::test {
namespace {

// The sheet runs over the fixture's real document model, and the tests compare what its widgets
// show with what the model holds. Edits enter through the model, never through the sheet, so the
// sheet has to notice each revision by itself, while the selection is driven from both ends. The
// last three tests leave the fixture's sheet unbuilt: two measure the row delegate directly, and
// one lets the main window create the sheet from a flag in the model.
class StructurePreviewSheetTest : public ModelFixture {
protected:
    std::unique_ptr<StructurePreviewSheet> sheet;
    int closed = 0;

    // Can run before or after a project is opened, and the tests use both orders: built first, the
    // sheet must follow the model; built afterwards, it must pick up the state that is already
    // there.
    void build() {
        sheet = std::make_unique<StructurePreviewSheet>(model, [this] { ++closed; });
        sheet->resize(720, 620);
        sheet->show();
    }
    QStringList shownIds() const {
        QStringList ids;
        for (const StructurePreviewRow& row : sheet->rows().rows())
            ids << QString::fromStdString(row.id);
        return ids;
    }
    // Reads the list's own selection and not the model's, so that a test can compare the two. No
    // selection gives an empty string.
    QString selectedId() const {
        const QModelIndexList chosen = sheet->list()->selectionModel()->selectedIndexes();
        return chosen.isEmpty() ? QString()
                                : chosen.first().data(StructurePreviewRowModel::idRole).toString();
    }
    // Works on copies of the project and of its edits and hands the model one finished project, so
    // what the model holds is not altered in place. A project must be open. Settling before the
    // return lets callers check the sheet at once.
    void edit(const std::function<void(PDFEdits&)>& change) {
        LocalProject copy = *model.project();
        PDFEdits draft = copy.edits;
        change(draft);
        copy.change(draft, clock);
        model.update(copy);
        settle();
    }
};

TEST_F(StructurePreviewSheetTest, WithoutTagsShowsTheEmptyState) {
    build();
    EXPECT_TRUE(sheet->showsEmptyState());
    EXPECT_EQ(sheet->summary()->text(), "");

    // An open project fills the summary even with nothing to list: the empty state depends on the
    // items, not on whether a project is open.
    openStored(currentProject());
    EXPECT_TRUE(sheet->showsEmptyState());
    EXPECT_EQ(sheet->summary()->text(),
              "Title: Annual report \u00B7 Language: none set \u00B7 0 items \u00B7 0 to check");
}

TEST_F(StructurePreviewSheetTest, ReloadsOnEachRevisionAndReadsTheTitleAsItStands) {
    openStored(paragraphAndFigure());
    build();
    ASSERT_FALSE(sheet->showsEmptyState());
    const QStringList before = shownIds();
    ASSERT_FALSE(before.isEmpty());
    EXPECT_EQ(sheet->list()->accessibleName(),
              QString("Structure preview, %1 items").arg(before.size()));
    EXPECT_TRUE(sheet->summary()->text().endsWith(" to check"));

    edit([](PDFEdits& draft) {
        // One draft changes the document's title and one element, so a single revision has to
        // refresh both the summary and a row.
        draft.title = "Quarterly figures";
        NodeEdit alt;
        alt.id = "3";
        alt.alt = "Sales rose";
        draft.nodes.push_back(alt);
    });
    EXPECT_TRUE(sheet->summary()->text().startsWith("Title: Quarterly figures \u00B7 "));
    const auto figure = sheet->rows().rowOf("3");
    // A negative row would become a huge index in the cast below, so the test stops here if the
    // figure isn't listed.
    ASSERT_GE(figure, 0);
    // The right-hand row is loaded from the same project without the draft. The two differ only if
    // the sheet read its rows again with the edits applied.
    EXPECT_NE(sheet->rows().rows()[static_cast<std::size_t>(figure)],
              StructurePreviewLoader::load(paragraphAndFigure())[static_cast<std::size_t>(figure)])
        << "the drafted description reaches the row";
}

TEST_F(StructurePreviewSheetTest, SharesTheSelectionWithTheDocument) {
    openStored(paragraphAndFigure());
    // Set before the sheet exists, so no change signal can bring it over; the sheet has to read
    // the selection while it is built.
    model.setSelectedNode("3");
    build();
    EXPECT_EQ(selectedId(), "3") << "a selection made before the sheet opened";

    model.setSelectedNode("2");
    EXPECT_EQ(selectedId(), "2");
    model.setSelectedNode("1"); // the document root has no row
    // The list drops its selection instead of leaving "2" marked, which would show an element the
    // document no longer has selected.
    EXPECT_EQ(selectedId(), "");

    // The other direction: a row chosen in the list must become the document's selected node.
    const QModelIndex figure = sheet->rows().index(sheet->rows().rowOf("3"));
    sheet->list()->selectionModel()->setCurrentIndex(figure, QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(model.selectedNode(), "3");
}

TEST_F(StructurePreviewSheetTest, TheKeyboardReachesTheListAndMovesTheSelection) {
    openStored(paragraphAndFigure());
    model.setSelectedNode("2");
    build();
    // focusWidget() gives null while nothing in the application has the focus, so the window has
    // to be active before any key is sent.
    QApplication::setActiveWindow(sheet.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet.get()));
    // Starting from Done, a single Tab must land on the list, which fixes the list's place in the
    // tab order.
    sheet->findChild<SheetHeader*>()->done()->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), sheet->list());
    QTest::keyClick(sheet->list(), Qt::Key_Down);
    EXPECT_EQ(model.selectedNode(), "3");
}

TEST_F(StructurePreviewSheetTest, EachRowIsOneSpokenItemWithoutItsNumber) {
    openStored(paragraphAndFigure());
    build();
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(sheet->list());
    ASSERT_NE(list, nullptr);
    const int figure = sheet->rows().rowOf("3");
    // The expected text comes from the presentation code, so the test fails if the list speaks a
    // row in other words than those.
    const std::string spoken = StructurePreviewPresentation::spoken(
        sheet->rows().rows()[static_cast<std::size_t>(figure)]);
    QStringList names;
    for (int i = 0; i < list->childCount(); ++i)
        names << list->child(i)->text(QAccessible::Name);
    // contains() compares whole strings here, so a name with the row's number added to it would
    // not match.
    EXPECT_TRUE(names.contains(QString::fromStdString(spoken))) << names.join(" | ").toStdString();
    EXPECT_NE(spoken.find("Check: "), std::string::npos);
}

TEST_F(StructurePreviewSheetTest, ContentIsCutToFourLines) {
    QFont font;
    const QString word = QStringLiteral("accessible ");
    struct Case {
        const char* name;
        QString text;
        int lines;
        bool shortened;
    };
    // Width 200 and a limit of four lines apply to each case. Five short lines count as four
    // without an ellipsis, because the last two are joined and still fit; the repeated word runs
    // to 2200 characters and has to be cut.
    const Case cases[] = {
        {"one short line", QStringLiteral("Hello"), 1, false},
        {"line breaks are kept", QStringLiteral("one\ntwo\nthree"), 3, false},
        {"four lines fit", QStringLiteral("a\nb\nc\nd"), 4, false},
        {"long text", word.repeated(200), 4, true},
        {"five short lines", QStringLiteral("a\nb\nc\nd\ne"), 4, false},
    };
    for (const Case& c : cases) {
        const QStringList lines = StructurePreviewDelegate::lines(
            c.text, font, 200, StructurePreviewDelegate::contentLines);
        EXPECT_EQ(lines.size(), c.lines) << c.name;
        EXPECT_EQ(lines.last().endsWith(QChar(0x2026)), c.shortened) << c.name;
    }
    // The fourth line of five short ones carries the rest.
    EXPECT_EQ(StructurePreviewDelegate::lines(QStringLiteral("a\nb\nc\nd\ne"), font, 200, 4).last(),
              "d e");
}

TEST_F(StructurePreviewSheetTest, RowsAreAsTallAsWhatTheyShow) {
    // Row 0 is bare and serves as the base height; row 1 adds one line of content, row 2 far too
    // much of it, and row 3 two warnings but no content.
    std::vector<StructurePreviewRow> rows(4);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i].id = std::to_string(i);
        rows[i].position = static_cast<std::int64_t>(i) + 1;
        rows[i].role = "Paragraph";
    }
    rows[1].content = "Some words";
    rows[2].content = QStringLiteral("word ").repeated(400).toStdString();
    rows[3].warnings = {"No form label", "Not inside a list tag"};
    StructurePreviewRowModel items;
    items.setRows(rows);
    QListView view;
    view.resize(500, 400);
    view.setModel(&items);
    view.show();
    // The delegate isn't installed on the view. It is called directly with an option filled from
    // the view, so one row's height can be asked for at a time.
    StructurePreviewDelegate delegate;
    QStyleOptionViewItem option;
    option.initFrom(&view);
    option.widget = &view;
    const auto height = [&](int row) {
        return delegate.sizeHint(option, items.index(row)).height();
    };
    const int lineHeight = QFontMetrics(option.font).lineSpacing();
    EXPECT_GT(height(1), height(0)) << "content adds a line";
    // Row 1 already holds one line, so this bound leaves a line to spare for spacing, yet 2000
    // characters left uncut would go well past it.
    EXPECT_LE(height(2), height(1) + 4 * lineHeight) << "at most four lines of content";
    // Two warnings must add more than one line, which rules out both being drawn on the same line.
    EXPECT_GT(height(3), height(0) + lineHeight) << "one line per warning";
    EXPECT_EQ(items.data(items.index(3), StructurePreviewRowModel::warningsRole).toStringList(),
              (QStringList{"Check: No form label", "Check: Not inside a list tag"}));
    EXPECT_EQ(items.data(items.index(0), StructurePreviewRowModel::pageRole).toString(), "");
}

TEST_F(StructurePreviewSheetTest, TheWindowPresentsItAndDoneClosesIt) {
    // These locals are destroyed in reverse order: the view goes first, then the controller it
    // uses, then the doubles behind the controller.
    test::AgentDoubles agentDoubles;
    AgentController agents{agentDoubles.services()};
    agents.setEditor(&model);
    ContentView view(model, agents);
    view.setGeometry(100, 50, 1000, 700);
    view.show();
    openStored(paragraphAndFigure());
    // Nothing opens the sheet directly; setting the flag in the model is what makes the window
    // present it.
    model.setShowStructurePreview(true);
    QDialog* dialog = view.sheets().current();
    ASSERT_NE(dialog, nullptr);
    auto* shown = dialog->findChild<StructurePreviewSheet*>();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->findChild<HeadingLabel*>()->text(), "Structure preview");
    EXPECT_NE(shown->findChild<QLabel*>("structure-preview.label"), nullptr);
    shown->findChild<SheetHeader*>()->done()->click();
    // Pending events run before the flag is read, so a close that finishes on the event loop is
    // counted too.
    QCoreApplication::processEvents();
    EXPECT_FALSE(model.showStructurePreview());
}

} // namespace
} // namespace pelorin::test
