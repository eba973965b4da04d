// The offer of the guided first document as the main window presents it: its texts, its two
// choices, and that starting opens the sample.

#include "Pelorin/ui/panels/WalkthroughIntro.h"

#include "Pelorin/model/agent/AgentController.h"
#include "Pelorin/ui/shell/ContentView.h"
#include "Pelorin/ui/shell/SheetPresenter.h"
#include "core/guidance/FirstRunWalkthrough.h"
#include "tests/model_document/ModelFixture.h"
#include "tests/model_document/ModelProjects.h"
#include "tests/support/AgentDoubles.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace pelorin::test {
namespace {

class WalkthroughIntroTest : public ModelFixture {
protected:
    test::AgentDoubles agentDoubles;
    AgentController agents{agentDoubles.services()};
    ContentView view{model, agents};

    WalkthroughIntroTest() {
        agents.setEditor(&model);
        engine.inspection = *currentProject().inspection;
        view.setGeometry(100, 50, 1000, 700);
        view.show();
        model.setShowWalkthroughIntro(true);
        deliver();
    }
    QDialog* sheet() const { return view.sheets().current(); }
    WalkthroughIntro* intro() const {
        return sheet() ? sheet()->findChild<WalkthroughIntro*>() : nullptr;
    }
};

TEST_F(WalkthroughIntroTest, ListsTheFiveStepsAsOneElementEach) {
    ASSERT_NE(intro(), nullptr);
    EXPECT_EQ(sheet()->objectName(), "sheet.walkthrough-intro");
    QStringList names;
    QStringList descriptions;
    for (const QLabel* row :
         intro()->findChild<QWidget*>("walkthrough.steps")->findChildren<QLabel*>()) {
        names << row->accessibleName();
        descriptions << row->accessibleDescription();
    }
    EXPECT_EQ(names,
              (QStringList{"1. Open", "2. See issues", "3. Repair", "4. Validate", "5. Review"}));
    EXPECT_EQ(descriptions.first(),
              "A short made-up PDF opens as its own project. No customer information is in it.");
    EXPECT_TRUE(intro()->startButton()->isDefault());
    EXPECT_EQ(intro()->startButton()->objectName(), "walkthrough.start");
    EXPECT_EQ(intro()->skipButton()->objectName(), "walkthrough.skip");
    EXPECT_TRUE(intro()->startButton()->hasFocus());

    // The sheet is as large as its column: the buttons close its foot, nothing empty below them.
    const QPushButton* start = intro()->startButton();
    const int below = sheet()->height() - start->mapTo(sheet(), QPoint(0, start->height())).y();
    EXPECT_GE(below, 0);
    EXPECT_LE(below, 32) << "an empty band under the buttons";
    EXPECT_EQ(sheet()->width(), WalkthroughIntro::width);
}

TEST_F(WalkthroughIntroTest, SkipAndEscapeCloseTheSheetAndStartNothing) {
    const std::pair<const char*, std::function<void()>> choices[] = {
        {"Skip", [this] { intro()->skipButton()->click(); }},
        {"Escape", [this] { QTest::keyClick(sheet(), Qt::Key_Escape); }},
    };
    for (const auto& [name, press] : choices) {
        SCOPED_TRACE(name);
        model.setShowWalkthroughIntro(true);
        deliver();
        ASSERT_NE(intro(), nullptr);
        sheet()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(sheet()));
        press();
        EXPECT_TRUE(QTest::qWaitFor([this] { return sheet() == nullptr; })) << "the sheet closed";
        EXPECT_FALSE(model.showWalkthroughIntro());
        EXPECT_EQ(executor.pending(), 0u);
    }
}

TEST_F(WalkthroughIntroTest, OpenTheSampleClosesTheSheetAndOpensTheSample) {
    ASSERT_NE(intro(), nullptr);
    intro()->startButton()->click();
    EXPECT_FALSE(model.showWalkthroughIntro());
    settle();
    ASSERT_TRUE(model.project());
    EXPECT_EQ(model.project()->filename, FirstRunWalkthrough::sampleFilename);
    EXPECT_EQ(model.walkthroughStep(), 1);
}

TEST_F(WalkthroughIntroTest, StartingWaitsForAFreeModel) {
    ASSERT_NE(intro(), nullptr);
    model.setAgentControlEnabled(true);
    EXPECT_FALSE(intro()->startButton()->isEnabled());
    model.setAgentControlEnabled(false);
    EXPECT_TRUE(intro()->startButton()->isEnabled());

    store.latest = sampleProject();
    model.recover();
    ASSERT_TRUE(model.busy());
    EXPECT_FALSE(intro()->startButton()->isEnabled());
    settle();
}

} // namespace
} // namespace pelorin::test
