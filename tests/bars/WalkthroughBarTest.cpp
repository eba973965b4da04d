/*
 * Shows the walkthrough bar over a model with the sample document open and follows one shared
 * value, the model's walkthrough step. Buttons, shortcuts and direct calls change that step, and
 * the bar's texts, enabled states, focus and announcements must follow. Steps count from 0 in the
 * model but from 1 in the heading, so step 1 reads "Step 2 of 5". Tests begin with
 * startOnSample(), because the walkthrough ends when a different document opens.
 */
#include "Pelorin/ui/panels/WalkthroughBar.h"

#include "core/guidance/FirstRunWalkthrough.h"
#include "tests/model_document/ModelFixture.h"
#include "tests/model_document/ModelProjects.h"
#include "tests/ui/UiDoubles.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QToolButton>

namespace pelorin::test {
namespace {

class WalkthroughBarTest : public ModelFixture {
protected:
    RecordingAnnouncer announcer;
    WalkthroughBar bar{model, announcer};

    WalkthroughBarTest() {
        // Sets the width alone and keeps the height the bar chose for itself.
        bar.resize(900, bar.height());
        bar.show();
    }

    // The sample is open and the bar shows the step after opening it.
    void startOnSample() {
        openStored(currentProject({}, std::string(FirstRunWalkthrough::sampleFilename)));
        // The step is set after the sample is open. Index 1 is the second step, since opening the
        // document was the first.
        model.setWalkthroughStep(1);
        deliver();
    }
    template <typename Part = QWidget> Part* part(const char* identifier) const {
        Part* found = bar.findChild<Part*>(QString::fromLatin1(identifier));
        EXPECT_NE(found, nullptr) << identifier;
        return found;
    }
    // Tries a button first and quietly, then a label through part(), so an identifier that is
    // neither is reported just once.
    QString text(const char* identifier) const {
        if (auto* button = bar.findChild<QToolButton*>(QString::fromLatin1(identifier)))
            return button->text();
        return part<QLabel>(identifier)->text();
    }
    bool enabled(const char* identifier) const { return part(identifier)->isEnabled(); }
    void click(const char* identifier) {
        part<QToolButton>(identifier)->click();
        deliver();
    }
};

TEST_F(WalkthroughBarTest, StartsAtSeeIssuesWithoutAnnouncingTheFirstShowing) {
    startOnSample();
    EXPECT_EQ(text("walkthrough.heading"), "Step 2 of 5: See issues");
    EXPECT_EQ(text("walkthrough.action"), "Show Checks");
    EXPECT_EQ(text("walkthrough.next"), "Next");
    // The only step before this one is opening the document, which is already done.
    EXPECT_FALSE(enabled("walkthrough.back"));
    EXPECT_TRUE(part("walkthrough.skip")->isVisible());
    // The list uses the same index from 0 as the model, so entry 1 belongs to "Step 2 of 5".
    EXPECT_EQ(text("walkthrough.detail"),
              QString::fromStdString(FirstRunWalkthrough::steps()[1].detail));
    EXPECT_EQ(part("walkthrough.detail")->toolTip(), text("walkthrough.detail"));
    EXPECT_EQ(bar.accessibleName(), "Guided first document");
    // The heading is a label, so its accessible role has to be checked apart from its text.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(part("walkthrough.heading"))->role(),
              QAccessible::Heading);
    EXPECT_TRUE(announcer.said.isEmpty());

    click("walkthrough.action");
    EXPECT_EQ(model.sidebarSection(), "Checks");
}

TEST_F(WalkthroughBarTest, NextAndBackMoveThroughTheStepsAndAnnounceEach) {
    startOnSample();
    click("walkthrough.next");
    EXPECT_EQ(model.walkthroughStep(), 2);
    EXPECT_EQ(text("walkthrough.heading"), "Step 3 of 5: Repair");
    EXPECT_TRUE(enabled("walkthrough.back"));
    // Must stop the test on failure, because last() needs a list that is not empty.
    ASSERT_EQ(announcer.said.size(), 1);
    EXPECT_TRUE(announcer.said.last().startsWith("Step 3 of 5. Repair. In the Inspector"));

    click("walkthrough.back");
    EXPECT_EQ(model.walkthroughStep(), 1);
    EXPECT_FALSE(enabled("walkthrough.back"));
    // Back is disabled here, so Qt drops the click: the step stays at 1 and the count below stays
    // at two announcements, one for Next and one for the first Back.
    click("walkthrough.back");
    EXPECT_EQ(model.walkthroughStep(), 1) << "never back to the opening step";
    EXPECT_EQ(announcer.said.size(), 2);
}

// A keyboard user lands on the new step's heading, and Tab goes on to the step's commands.
TEST_F(WalkthroughBarTest, AStepChangeMovesKeyboardFocusToItsHeading) {
    startOnSample();
    bar.activateWindow();
    // Focus can be read and moved by keys only while the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&bar));
    part("walkthrough.next")->setFocus();
    // Makes sure that focus really starts on Next, so the move to the heading is the step's doing.
    ASSERT_EQ(QApplication::focusWidget(), part("walkthrough.next"));
    click("walkthrough.next");
    EXPECT_EQ(QApplication::focusWidget(), part("walkthrough.heading"));
    // The key goes to the heading that just received focus, which shows that the heading is a stop
    // within the tab order and not a dead end.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), part("walkthrough.action"));
}

TEST_F(WalkthroughBarTest, CtrlAltShiftArrowsStepForwardAndBack) {
    startOnSample();
    bar.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&bar));
    const Qt::KeyboardModifiers keys = Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier;
    // Sent to the bar itself and not to a button, so the shortcut has to work wherever focus is
    // inside it.
    QTest::keyClick(&bar, Qt::Key_Right, keys);
    // Polls while events run, and returns as soon as the step changes or the wait times out.
    EXPECT_TRUE(QTest::qWaitFor([this] { return model.walkthroughStep() == 2; }));
    // Brings the bar up to step 2 before the way back is tried, since Back is disabled at step 1.
    deliver();
    QTest::keyClick(&bar, Qt::Key_Left, keys);
    EXPECT_TRUE(QTest::qWaitFor([this] { return model.walkthroughStep() == 1; }));
}

TEST_F(WalkthroughBarTest, TheLastStepFinishesAndReviewWaitsForValidation) {
    startOnSample();
    // Index 4 is the last of the five steps, so this jumps straight to the end.
    model.setWalkthroughStep(4);
    deliver();
    EXPECT_EQ(text("walkthrough.heading"), "Step 5 of 5: Review");
    EXPECT_EQ(text("walkthrough.next"), "Finish");
    EXPECT_FALSE(part("walkthrough.skip")->isVisible());
    EXPECT_EQ(text("walkthrough.action"), "Open review");
    EXPECT_FALSE(enabled("walkthrough.action")) << "the sample is not validated yet";

    // On the last step the Next button reads Finish and clears the step instead of advancing it.
    click("walkthrough.next");
    EXPECT_FALSE(model.walkthroughStep());
}

TEST_F(WalkthroughBarTest, ABusyModelDisablesTheActionButNeverTheWayOut) {
    startOnSample();
    // The file need not exist: starting to open it is enough to make the model busy until
    // settle().
    model.startOpen(QUrl::fromLocalFile(QStringLiteral("/nonexistent/file.pdf")));
    ASSERT_TRUE(model.busy());
    deliver();
    EXPECT_FALSE(enabled("walkthrough.action"));
    EXPECT_TRUE(enabled("walkthrough.next"));
    EXPECT_TRUE(enabled("walkthrough.skip"));
    click("walkthrough.skip");
    EXPECT_FALSE(model.walkthroughStep());
    // Lets the pending open finish before the fixture is torn down.
    settle();
}

TEST_F(WalkthroughBarTest, AnotherDocumentEndsTheWalkthroughButTheSampleKeepsIt) {
    startOnSample();
    // The two projects opened here differ only in the file name passed in, so the name is what
    // keeps the walkthrough going or ends it.
    openStored(currentProject({}, std::string(FirstRunWalkthrough::sampleFilename)));
    EXPECT_EQ(model.walkthroughStep(), 1) << "the sample reopened";

    openStored(currentProject({}, "Annual report.pdf"));
    EXPECT_FALSE(model.walkthroughStep());
}

} // namespace
} // namespace pelorin::test
