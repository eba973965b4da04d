#include "Pelorin/ui/shell/PelorinApp.h"

#include "Pelorin/model/agent/AgentController.h"
#include "Pelorin/ui/shell/OpenRequests.h"
#include "tests/model_document/ModelFixture.h"
#include "tests/storage/ProjectFixture.h"
#include "tests/support/AgentDoubles.h"
#include "tests/support/TemporaryFolder.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPromise>
#include <QTest>
#include <QWheelEvent>

#include <csignal>
#include <fstream>
#include <functional>
#include <string>

namespace pelorin::test {
namespace {

class PelorinAppTest : public ModelFixture {
protected:
    test::AgentDoubles agentDoubles;
    AgentController agents{agentDoubles.services()};
    OpenRequests requests;
    int quits = 0;
    PelorinApp app{model, agents, preferences, requests, [this] { ++quits; }};

    // Not the first start: no walkthrough sheet comes over the window to take its keys.
    PelorinAppTest() { preferences.setValue(QStringLiteral("walkthroughSeen"), true); }

    // A before-quit hook that finishes only when the test says so.
    int hookRuns = 0;
    QPromise<void> save;
    void holdQuitUntilSaved() {
        requests.setBeforeQuit([this] {
            ++hookRuns;
            save.start();
            return save.future();
        });
    }

    // Delivers events until `done` holds or a second has passed.
    static void deliverUntil(const std::function<bool()>& done) {
        QElapsedTimer waited;
        waited.start();
        while (!done() && waited.elapsed() < 1000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
};

TEST_F(PelorinAppTest, WithoutAHookTheApplicationQuitsAtOnce) {
    app.delegate().requestQuit();
    EXPECT_EQ(quits, 1);
}

TEST_F(PelorinAppTest, WithAHookTheApplicationQuitsOnlyAfterItsWorkHasFinished) {
    holdQuitUntilSaved();
    app.delegate().requestQuit();
    deliver();
    EXPECT_EQ(quits, 0);
    EXPECT_TRUE(app.delegate().quitting());

    // A second request while the first waits changes nothing.
    app.delegate().requestQuit();
    deliver();
    EXPECT_EQ(hookRuns, 1);

    save.finish();
    deliverUntil([this] { return quits > 0; });
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(hookRuns, 1);
}

TEST_F(PelorinAppTest, AHookThatFailsOrIsDroppedStillEndsTheWait) {
    for (const bool dropped : {false, true}) {
        OpenRequests otherRequests;
        int otherQuits = 0;
        AppDelegate delegate(otherRequests, [&] { ++otherQuits; });
        otherRequests.setBeforeQuit([dropped] {
            QPromise<void> promise;
            promise.start();
            if (!dropped)
                promise.setException(std::make_exception_ptr(LocalError("The save failed.")));
            promise.finish();
            return promise.future();
        });
        delegate.requestQuit();
        deliverUntil([&] { return otherQuits > 0; });
        EXPECT_EQ(otherQuits, 1) << (dropped ? "dropped" : "failed");
    }
}

struct QuitTrigger {
    std::string name;
    std::function<void(MainWindow&)> trigger;
};

class PelorinAppQuitTriggerTest : public PelorinAppTest,
                                  public ::testing::WithParamInterface<QuitTrigger> {};

TEST_P(PelorinAppQuitTriggerTest, TakesTheOneQuitPath) {
    app.start({});
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&app.window()));
    holdQuitUntilSaved();

    GetParam().trigger(app.window());
    deliverUntil([this] { return hookRuns > 0; });
    EXPECT_EQ(hookRuns, 1);
    EXPECT_EQ(quits, 0);
    EXPECT_TRUE(app.window().isVisible()) << "the window stays until the application quits";

    save.finish();
    deliverUntil([this] { return quits > 0; });
    EXPECT_EQ(quits, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PelorinAppQuitTriggerTest,
    ::testing::Values(QuitTrigger{"ClosingTheWindow", [](MainWindow& window) { window.close(); }},
                      QuitTrigger{"CtrlQ",
                                  [](MainWindow& window) {
                                      window.activateWindow();
                                      ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
                                      QTest::keyClick(&window, Qt::Key_Q, Qt::ControlModifier);
                                  }},
                      QuitTrigger{"Sigterm", [](MainWindow&) { std::raise(SIGTERM); }},
                      QuitTrigger{"Sigint", [](MainWindow&) { std::raise(SIGINT); }}),
    [](const auto& param) { return param.param.name; });

TEST_F(PelorinAppTest, TheShownWindowSavesTheOpenProjectBeforeTheApplicationQuits) {
    app.start({});
    openStored(sampleProject());
    const auto savesBefore = store.saves.size();

    app.delegate().requestQuit();
    settle();
    deliverUntil([this] { return quits > 0; });
    EXPECT_EQ(store.saves.size(), savesBefore + 1);
    EXPECT_EQ(quits, 1);
}

TEST_F(PelorinAppTest, AFileAskedForBeforeTheWindowIsShownOpensWhenItIs) {
    const TemporaryFolder folder;
    folder.write("report.pdf", "%PDF-1.7 a report");
    app.delegate().open({QUrl::fromLocalFile(QString::fromStdString(folder / "report.pdf"))});
    EXPECT_FALSE(model.busy());

    app.start({});
    EXPECT_TRUE(model.busy()) << "the window took up the standing request";
    settle();
    EXPECT_EQ(engine.calls, 1);
    ASSERT_TRUE(model.project());
    EXPECT_EQ(model.project()->filename, "report.pdf");
}

TEST_F(PelorinAppTest, AFileAskedForWhileTheModelIsBusyOpensWhenItIsFree) {
    const TemporaryFolder folder;
    folder.write("first.pdf", "%PDF-1.7 first");
    folder.write("second.pdf", "%PDF-1.7 second");
    app.start({});
    app.delegate().open({QUrl::fromLocalFile(QString::fromStdString(folder / "first.pdf"))});
    ASSERT_TRUE(model.busy());
    app.delegate().open({QUrl::fromLocalFile(QString::fromStdString(folder / "second.pdf"))});
    settle();
    EXPECT_EQ(engine.calls, 2);
    ASSERT_TRUE(model.project());
    EXPECT_EQ(model.project()->filename, "second.pdf");
}

TEST_F(PelorinAppTest, ALaterLaunchLeavesTheKeysInTheSheetOverTheWindow) {
    app.start({});
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&app.window()));
    QDialog sheet(&app.window());
    auto* field = new QLineEdit(&sheet);
    sheet.open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    field->setFocus();

    app.reopen({});
    // Activation reaches the windows on later turns: wait for every request to settle.
    QTest::qWait(100);
    EXPECT_EQ(QApplication::activeWindow(), &sheet);
    EXPECT_EQ(QApplication::focusWidget(), field);
}

TEST_F(PelorinAppTest, AWheelOverAnUnfocusedPickerOfAnyWindowLeavesItsChoice) {
    QComboBox result;
    result.addItems({"Pass: evidence recorded", "Fail"});
    QWheelEvent wheel(QPointF(4, 4), QPointF(4, 4), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&result, &wheel);
    EXPECT_EQ(result.currentIndex(), 0);
}

TEST_F(PelorinAppTest, TheShownWindowLinksTheAgentControllerToTheDocument) {
    EXPECT_EQ(agents.editor(), nullptr);
    app.start({});
    EXPECT_EQ(agents.editor(), &model);
}

TEST_F(PelorinAppTest, TheAgentListenerIsInstalledOncePerProcess) {
    int installs = 0;
    app.window().setAgentListener([&installs] { ++installs; });
    app.start({});
    app.window().hide();
    app.window().show();
    EXPECT_EQ(installs, 1);
}

TEST_F(PelorinAppTest, CtrlCommaOpensOneSettingsWindow) {
    app.start({});
    auto* action = app.window().findChild<QAction*>(QStringLiteral("app.settings"));
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Comma));
    action->trigger();
    action->trigger();
    ASSERT_NE(app.settingsWindow(), nullptr);
    QWidget& settings = *app.settingsWindow();
    EXPECT_TRUE(settings.isVisible());
    // A window of the main window's, opened over its middle.
    EXPECT_EQ(settings.parentWidget(), &app.window());
    EXPECT_TRUE(settings.isWindow());
    EXPECT_LE(
        (settings.geometry().center() - app.window().frameGeometry().center()).manhattanLength(),
        2);
}

} // namespace
} // namespace pelorin::test
