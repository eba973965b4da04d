#include "Pelorin/ui/shell/MainWindow.h"

#include "Pelorin/model/agent/AgentController.h"
#include "Pelorin/ui/shell/OpenRequests.h"
#include "tests/model_document/ModelFixture.h"
#include "tests/support/AgentDoubles.h"

namespace pelorin::test {
namespace {

class MainWindowTest : public ModelFixture {
protected:
    test::AgentDoubles agentDoubles;
    AgentController agents{agentDoubles.services()};
    OpenRequests requests;
};

TEST_F(MainWindowTest, IsTheWorkspaceAtItsDefaultSizeWithRoomForItsContent) {
    MainWindow window(model, agents, requests);
    EXPECT_EQ(window.objectName(), "workspace");
    EXPECT_EQ(window.windowTitle(), "Pelorin");
    EXPECT_EQ(window.size(), QSize(1280, 820));
    ASSERT_NE(window.centralWidget(), nullptr);
    EXPECT_EQ(window.centralWidget()->minimumSize(), QSize(920, 620));
}

} // namespace
} // namespace pelorin::test
