// The hooks as the shown main window starts them, with this desktop's facilities.

#include "Pelorin/model/agent/AgentController.h"
#include "Pelorin/ui/shell/MainWindow.h"
#include "Pelorin/ui/shell/OpenRequests.h"
#include "tests/model_document/CountingAdvisoryScan.h"
#include "tests/model_document/ModelFixture.h"
#include "tests/model_document/ModelProjects.h"
#include "tests/support/AgentDoubles.h"

#include <QLabel>
#include <QTest>

namespace pelorin::test {
namespace {

// Shows a real main window over the fixture's model and checks what its hooks leave in the model,
// the open requests and the status label. Each test shows the window itself, because nothing is
// hooked up before that. The window is declared last, so it is destroyed before the requests, the
// agents and the doubles it was built on.
class DesktopHooksTest : public ModelFixture {
protected:
    test::AgentDoubles agentDoubles;
    AgentController agents{agentDoubles.services()};
    OpenRequests requests;
    MainWindow window{model, agents, requests};
};

TEST_F(DesktopHooksTest, ShowingTheMainWindowStartsItsHooksOnce) {
    EXPECT_FALSE(model.saveTypedEdits) << "no hooks before the window is shown";
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(model.saveTypedEdits);
    EXPECT_TRUE(requests.beforeQuit());
    EXPECT_TRUE(model.showWalkthroughIntro());

    window.hide();
    // Cleared by hand so that anything raising the introduction again during the second show is
    // caught.
    model.setShowWalkthroughIntro(false);
    window.show();
    EXPECT_FALSE(model.showWalkthroughIntro()) << "showing the window again starts nothing";
}

TEST_F(DesktopHooksTest, ShowingTheWindowRunsTheDocumentsAdvisoryChecks) {
    std::atomic<int> scans = 0;
    // Installed before the window is shown, so the run that showing starts already goes to the
    // counting scan.
    model.advisoryScan = countingAdvisoryScan(scans);
    openStored(currentProject());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Read before settle(), since the status exists only while the run is unfinished.
    EXPECT_EQ(model.advisoryStatus(), std::string("Running on this computer."));
    settle();
    EXPECT_EQ(scans.load(), 1);
    ASSERT_TRUE(model.advisoryReport());
    EXPECT_EQ(model.advisoryReport()->sourceSHA256, model.project()->inspection->sha256);
    EXPECT_EQ(model.advisoryStatus(), std::nullopt);
}

TEST_F(DesktopHooksTest, ANewNoticeIsSpokenThroughTheWindowsStatusLabel) {
    window.show();
    // Set after show(): a notice already standing when the hooks start is not announced.
    model.setNotice("Your project was saved.");
    const auto* status = window.findChild<QLabel*>(QStringLiteral("workspace.announcements"));
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->accessibleName(), "Your project was saved.");
    EXPECT_TRUE(status->isVisible()) << "the accessibility layer ignores hidden widgets";
}

} // namespace
} // namespace pelorin::test
