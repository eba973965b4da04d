// The "Page tools" sheet offscreen: the buttons each kind of document shows, the list's selection
// as the state's, the error line, the two ways out, and the keyboard walk.

#include "Pelorin/ui/tools/PageToolsWorkspace.h"
#include "Pelorin/model/tools/PagePlanListModel.h"
#include "Pelorin/ui/widgets/Announcer.h"
#include "tests/page_tools/FakePageToolsHost.h"
#include "tests/support/PdfFixture.h"
#include "tests/support/TabWalk.h"
#include "tests/ui/UiDoubles.h"

#include <QDialog>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace pelorin {
namespace {

using State = PageToolsState;

class PageToolsSheet : public ::testing::Test {
protected:
    test::FakePageToolsHost* host = nullptr;
    test::RecordingAnnouncer announcer;
    std::unique_ptr<QDialog> dialog;
    PageToolsWorkspace* sheet = nullptr;
    int closes = 0;

    void show(std::optional<test::PagedDocument> document) {
        auto fake = std::make_unique<test::FakePageToolsHost>();
        if (document)
            fake->open = test::pagedProject(*document);
        host = fake.get();
        dialog = std::make_unique<QDialog>();
        sheet = new PageToolsWorkspace(
            std::move(fake), announcer, [this] { ++closes; }, dialog.get());
        auto* layout = new QVBoxLayout(dialog.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(sheet);
        dialog->resize(720, 640);
        dialog->show();
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    }

    std::vector<const char*> shownRowButtons() const {
        std::vector<const char*> shown;
        for (const char* title :
             {State::rotateLeftTitle, State::rotateRightTitle, State::moveUpTitle,
              State::moveDownTitle, State::removeTitle, State::keepTitle, State::startOverTitle})
            if (sheet->rowButton(title)->isVisible())
                shown.push_back(title);
        return shown;
    }

    void selectRows(std::initializer_list<int> rows) {
        QItemSelection wanted;
        for (const int row : rows)
            wanted.select(sheet->list()->model()->index(row, 0),
                          sheet->list()->model()->index(row, 0));
        sheet->list()->selectionModel()->select(wanted, QItemSelectionModel::ClearAndSelect);
    }
};

TEST_F(PageToolsSheet, TaggedDocumentsOfferOnlyRotation) {
    show(test::PagedDocument{.pages = 3, .tagged = true});
    EXPECT_EQ(shownRowButtons(),
              (std::vector<const char*>{State::rotateLeftTitle, State::rotateRightTitle,
                                        State::startOverTitle}));
    EXPECT_TRUE(sheet->explanation()->text().startsWith("This PDF has tags"));

    show(test::PagedDocument{.pages = 3});
    EXPECT_EQ(shownRowButtons().size(), 7u);
}

TEST_F(PageToolsSheet, TheListSelectionIsTheStatesSelection) {
    show(test::PagedDocument{.pages = 10});
    EXPECT_EQ(sheet->list()->model()->rowCount(), 10);
    EXPECT_FALSE(sheet->rowButton(State::rotateRightTitle)->isEnabled());
    EXPECT_FALSE(sheet->createButton()->isEnabled());
    EXPECT_TRUE(sheet->cancelButton()->isEnabled());

    selectRows({2, 3});
    EXPECT_EQ(sheet->state().selection(), (std::set<std::int64_t>{3, 4}));
    EXPECT_TRUE(sheet->rowButton(State::moveUpTitle)->isEnabled());
    sheet->rowButton(State::moveUpTitle)->click();
    sheet->rowButton(State::rotateRightTitle)->click();
    const QModelIndex first = sheet->list()->model()->index(1, 0);
    EXPECT_EQ(first.data(Qt::AccessibleTextRole).toString(),
              QString::fromUtf8("Page 3, Rotated 90\u00B0 clockwise"));
    EXPECT_EQ(sheet->list()->selectionModel()->selectedIndexes().size(), 2)
        << "the selection moved with its pages";
    EXPECT_TRUE(sheet->list()->selectionModel()->isSelected(first));
    EXPECT_TRUE(sheet->createButton()->isEnabled());

    sheet->rowButton(State::removeTitle)->click();
    EXPECT_EQ(sheet->summary()->text(), QString::fromUtf8("8 of 10 pages kept \u00B7 0 selected"));
    EXPECT_TRUE(sheet->list()->selectionModel()->selectedIndexes().isEmpty());
    sheet->rowButton(State::startOverTitle)->click();
    EXPECT_EQ(sheet->list()->model()->rowCount(), 10);
    EXPECT_FALSE(sheet->rowButton(State::startOverTitle)->isEnabled());
}

TEST_F(PageToolsSheet, AnEmptyPlanShowsAndAnnouncesItsErrorAndStays) {
    show(test::PagedDocument{.pages = 2});
    EXPECT_FALSE(sheet->errorLine()->isVisible());
    sheet->state().select({99});
    sheet->state().keepSelected();
    sheet->createButton()->click();
    EXPECT_TRUE(sheet->errorLine()->isVisible());
    EXPECT_EQ(sheet->errorLine()->text(), "Keep at least one page.");
    EXPECT_EQ(announcer.said.count("Keep at least one page."), 1);
    EXPECT_EQ(closes, 0);
    EXPECT_TRUE(host->copies.empty());

    sheet->rowButton(State::startOverTitle)->click();
    EXPECT_FALSE(sheet->errorLine()->isVisible());
}

TEST_F(PageToolsSheet, CreateCopiesOnceAndEscapeCancels) {
    show(test::PagedDocument{.pages = 3});
    selectRows({0});
    sheet->rowButton(State::rotateLeftTitle)->click();
    sheet->createButton()->click();
    ASSERT_EQ(host->copies.size(), 1u);
    EXPECT_EQ(host->copies[0].entries()[0].rotate, 270);
    EXPECT_EQ(closes, 1);

    show(test::PagedDocument{.pages = 3});
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    // A shortcut presses its button visibly, a moment later.
    for (int wait = 0; wait < 100 && closes == 1; ++wait)
        QTest::qWait(10);
    EXPECT_EQ(closes, 2);
    EXPECT_TRUE(host->copies.empty());
}

TEST_F(PageToolsSheet, WithoutAProjectTheListIsEmpty) {
    show(std::nullopt);
    EXPECT_EQ(sheet->list()->model()->rowCount(), 0);
    EXPECT_EQ(sheet->summary()->text(), QString::fromUtf8("0 of 0 pages kept \u00B7 0 selected"));
    EXPECT_FALSE(sheet->createButton()->isEnabled());
    EXPECT_FALSE(sheet->rowButton(State::startOverTitle)->isEnabled());
}

// The box of what the list draws in the thumbnail frame of its first row: the page (outlined)
// or the placeholder.
QRect firstThumbnailBox(QListView& list) {
    const QImage shot = list.viewport()->grab().toImage();
    const QRect row = list.visualRect(list.model()->index(0, 0));
    const QRgb base = shot.pixel(row.right() - 2, row.top() + 2);
    QRect box;
    for (int y = row.top(); y <= row.bottom(); ++y)
        for (int x = row.left(); x < row.left() + 80; ++x)
            if (shot.pixel(x, y) != base)
                box |= QRect(x, y, 1, 1);
    return box;
}

TEST_F(PageToolsSheet, ThumbnailsTurnWithThePlanOnScreenOnly) {
    show(test::PagedDocument{.pages = 1, .original = test::PdfFixture::untaggedText(1)});
    QListView& list = *sheet->list();
    const QRect placeholder = firstThumbnailBox(list);
    EXPECT_EQ(placeholder.size(), QSize(64, 84)) << "the placeholder fills the frame";
    ASSERT_TRUE(QTest::qWaitFor([&] { return firstThumbnailBox(list) != placeholder; }, 10000));
    const QRect upright = firstThumbnailBox(list);
    EXPECT_LT(upright.width(), upright.height()) << "an A4 page stands upright";

    sheet->state().select({1});
    sheet->state().rotateRight();
    QTest::qWait(50);
    const QRect turned = firstThumbnailBox(list);
    EXPECT_GT(turned.width(), turned.height()) << "turned a quarter by the plan";
    EXPECT_LT(turned.height(), upright.height()) << "scaled to fit the frame once turned";
}

TEST_F(PageToolsSheet, TabReachesEveryControlAndEachHasAName) {
    show(test::PagedDocument{.pages = 4, .original = test::PdfFixture::untaggedText(4)});
    selectRows({1});
    sheet->rowButton(State::moveDownTitle)->click();
    test::expectTabReachesNamedControls(*sheet);
}

} // namespace
} // namespace pelorin
