#include "Pelorin/ui/drafting/ImageReviewWorkspace.h"
#include "tests/image_review/ReviewFixture.h"
#include "tests/support/TabWalk.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace pelorin::test {
namespace {

using Tab = ImageReviewController::Tab;

class ImageReviewSheetTest : public ReviewFixture {
protected:
    ~ImageReviewSheetTest() override { delete watched.data(); }

    void makeSheet() {
        sheet = new ImageReviewWorkspace(
            SharedBytes(Bytes{'%', 'P', 'D', 'F'}), plan,
            [](const StructureItem& item) { return item.id; }, [this] { return editable; },
            [this] { ++ocrOpened; },
            [this](const std::string& id, const std::string& text) {
                acceptedCalls.emplace_back(id, text);
            },
            [this] { return plan; },
            ImageReviewServices{[this](ByteView, CancellationFlag& flag) {
                                    locateCancelled = flag.isCancelled();
                                    flag.check();
                                    return found;
                                },
                                [this](ByteView, const std::vector<ImageRegion>&, bool,
                                       const std::function<void()>& check) {
                                    check();
                                    return analysed;
                                },
                                &model, executor});
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        watched = sheet;
        sheet->open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    }

    QStringList labels() const {
        QStringList texts;
        for (const QLabel* label : sheet->tabContent()->findChildren<QLabel*>())
            if (label->isVisibleTo(sheet))
                texts << label->text();
        return texts;
    }
    QPushButton* button(const QString& name) const { return sheet->findChild<QPushButton*>(name); }

    ImageReviewWorkspace* sheet = nullptr;
    QPointer<ImageReviewWorkspace> watched;
    int ocrOpened = 0;
    std::optional<bool> locateCancelled;
};

TEST_F(ImageReviewSheetTest, EveryTabIsReachedByKeyboardAndNamed) {
    found.formulas = {{"m1", "x^2"}};
    makeSheet();
    settle();
    EXPECT_TRUE(labels().contains("3 images found"));
    EXPECT_TRUE(button("imageReview.images.draft")->isEnabled());
    // Only the Figure's row takes a description.
    sheet->controller().setDraft("r1", "A chart");
    EXPECT_TRUE(button("imageReview.image.r1.accept")->isEnabled());
    EXPECT_FALSE(button("imageReview.image.r2.accept")->isEnabled());
    expectTabReachesNamedControls(*sheet);

    sheet->tabButton(Tab::text)->click();
    settle();
    EXPECT_TRUE(labels().contains("Not checked yet"));
    button("imageReview.text.scan")->click();
    settle();
    EXPECT_TRUE(labels().contains("2 of 3 images contain text"));
    EXPECT_FALSE(button("imageReview.text.r3.write")->isEnabled());
    EXPECT_TRUE(labels().contains("Tag this image first to add a description."));
    expectTabReachesNamedControls(*sheet);
    button("imageReview.text.r1.write")->click();
    settle();
    EXPECT_EQ(sheet->controller().tab(), Tab::images);

    sheet->tabButton(Tab::formulas)->click();
    settle();
    button("imageReview.formula.m1.speak")->click();
    settle();
    EXPECT_EQ(sheet->controller().formulaDraft("m1"), "x squared");
    expectTabReachesNamedControls(*sheet);
}

// A description typed across a redraw: the host's redraw (every working-time publication) and a
// change of the review (each drafting step) update the rows in place, so the field being typed
// in stays, with its text, cursor and focus.
TEST_F(ImageReviewSheetTest, TypingAcrossARedrawKeepsTheFieldItsTextAndItsCursor) {
    found.formulas = {{"m1", "x^2"}};
    const struct {
        const char* name;
        Tab tab;
        const char* field;
        std::function<std::string(ImageReviewController&)> draft;
    } cases[] = {
        {"image description", Tab::images, "imageReview.image.r1.description",
         [](ImageReviewController& review) { return review.draft("r1"); }},
        {"formula description", Tab::formulas, "imageReview.formula.m1.description",
         [](ImageReviewController& review) { return review.formulaDraft("m1"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeSheet();
        settle();
        sheet->controller().setTab(c.tab);
        settle();
        const QPointer<QPlainTextEdit> field = sheet->findChild<QPlainTextEdit*>(c.field);
        ASSERT_TRUE(field);
        field->setFocus();
        QTest::keyClicks(field, "A chart");
        sheet->refresh();
        sheet->controller().setDraft("r2", "Another row's draft");
        settle();
        ASSERT_TRUE(field) << "the field being typed in was replaced";
        QTest::keyClicks(field, " of sales");
        EXPECT_EQ(field->toPlainText(), "A chart of sales");
        EXPECT_EQ(c.draft(sheet->controller()), "A chart of sales");
        EXPECT_TRUE(field->hasFocus());
        delete sheet;
        sheet = nullptr;
    }
}

// Many images: only the rows near the view are built, one below the other; a row typed in stays
// with its field, text and focus wherever it scrolls; a row far from the view is let go and comes
// back with its text when it is scrolled to again; Tab walks every row in its order, also over
// rows built while scrolling up (the view scrolls to each control, which builds the next rows).
TEST_F(ImageReviewSheetTest, ManyImagesBuildTheRowsNearTheViewAndTabWalksThemAll) {
    constexpr int images = 40;
    found.regions.clear();
    for (int index = 1; index <= images; ++index)
        found.regions.push_back(reviewRegion("r" + std::to_string(index), "f1"));
    makeSheet();
    settle();
    const auto field = [this](int index) {
        return sheet->findChild<QPlainTextEdit*>(
            QStringLiteral("imageReview.image.r%1.description").arg(index));
    };
    const auto builtRows = [&] {
        std::vector<int> built;
        for (int index = 1; index <= images; ++index)
            if (field(index))
                built.push_back(index);
        return built;
    };
    const std::vector<int> first = builtRows();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.front(), 1);
    EXPECT_LT(first.size(), std::size_t{images} / 2);
    for (std::size_t at = 1; at < first.size(); ++at) {
        const QWidget* above = field(first[at - 1])->parentWidget();
        const QWidget* below = field(first[at])->parentWidget();
        EXPECT_LT(above->geometry().bottom(), below->geometry().top()) << "rows overlap";
    }

    const QPointer<QPlainTextEdit> typed = field(1);
    typed->setFocus();
    QTest::keyClicks(typed, "A chart");
    QScrollBar* bar = sheet->findChild<QScrollArea*>("imageReview.content")->verticalScrollBar();
    for (int round = 0; round < 10 && !field(images); ++round) {
        bar->setValue(bar->maximum());
        settle();
    }
    ASSERT_NE(field(images), nullptr) << "the last row was not built at the end of the view";
    ASSERT_TRUE(typed) << "the row typed in was let go";
    EXPECT_TRUE(typed->hasFocus());
    QTest::keyClicks(typed, " of sales");
    EXPECT_EQ(sheet->controller().draft("r1"), "A chart of sales");
    EXPECT_LT(builtRows().size(), std::size_t{images});

    // Scrolled back up a page at a time, the rows above are built after those below them.
    field(images)->setFocus();
    while (bar->value() > 0) {
        bar->setValue(bar->value() - bar->pageStep());
        settle();
    }
    // A row let go is deleted when the event loop next turns.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(typed) << "a row far from the view was kept";
    ASSERT_NE(field(1), nullptr);
    EXPECT_EQ(field(1)->toPlainText(), "A chart of sales");
    field(1)->setFocus();
    std::vector<int> walked{1};
    for (int press = 0; press < 4 * images && walked.back() != images; ++press) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        for (int index = 1; index <= images; ++index)
            if (field(index) && field(index)->hasFocus() && walked.back() != index)
                walked.push_back(index);
    }
    std::vector<int> everyRow(images);
    std::iota(everyRow.begin(), everyRow.end(), 1);
    EXPECT_EQ(walked, everyRow);
}

TEST_F(ImageReviewSheetTest, DoneClosesAtOnceWithNothingUnaccepted) {
    makeSheet();
    settle();
    sheet->doneButton()->click();
    settle();
    EXPECT_TRUE(watched.isNull());
}

TEST_F(ImageReviewSheetTest, DoneAsksBeforeDiscardingUnacceptedDescriptions) {
    makeSheet();
    settle();
    sheet->controller().setDraft("r1", "A chart");
    sheet->doneButton()->click();
    auto* question = sheet->findChild<QMessageBox*>("imageReview.closeQuestion");
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->text(), "Close without accepting 1 description?");
    EXPECT_EQ(question->informativeText(), "Only descriptions you accept are kept.");
    question->findChild<QPushButton*>("imageReview.discard")->click();
    settle();
    EXPECT_TRUE(watched.isNull());
}

TEST_F(ImageReviewSheetTest, ClosingDuringARunCancelsIt) {
    makeSheet(); // the load waits on the executor
    ASSERT_TRUE(sheet->cancelButton()->isVisibleTo(sheet));
    sheet->doneButton()->click();
    settle();
    EXPECT_TRUE(watched.isNull());
    // The engine was either never started or ran under a cancelled flag.
    EXPECT_NE(locateCancelled, false);
}

} // namespace
} // namespace pelorin::test
