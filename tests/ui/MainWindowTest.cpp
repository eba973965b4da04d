#include "Pelorin/ui/shell/MainWindow.h"

#include "Pelorin/model/agent/AgentController.h"
#include "Pelorin/ui/shell/OpenRequests.h"
#include "tests/model_document/ModelFixture.h"
#include "tests/model_document/ModelProjects.h"
#include "tests/support/AgentDoubles.h"
#include "tests/support/TabWalk.h"

#include <QApplication>
#include <QTest>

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

// With a document open and every bar shown, Tab cycles through the toolbar's commands, in their
// order, and the window's other controls, and assistive technology reads a name for every stop.
TEST_F(MainWindowTest, TabReachesTheToolbarFirstAndEveryStopIsNamed) {
    MainWindow window(model, agents, requests);
    LocalProject project = paragraphAndFigure();
    validate(project);
    openStored(project);
    model.setShowInspector(true);
    model.setShowReadingOrder(true);
    model.setFixQueueActive(true);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    std::vector<QWidget*> cycle;
    for (int press = 0; press < 200; ++press) {
        QWidget* at = QApplication::focusWidget();
        ASSERT_NE(at, nullptr);
        if (!cycle.empty() && at == cycle.front())
            break;
        cycle.push_back(at);
        QTest::keyClick(at, Qt::Key_Tab);
    }
    QStringList names;
    for (QWidget* stop : cycle) {
        names << stop->objectName();
        expectNamedStop(*stop);
    }
    const QStringList toolbar{"document.open",   "document.validate", "document.review",
                              "document.export", "workspace.more",    "workspace.inspector"};
    // The cycle read from the toolbar's first button on.
    const qsizetype first = names.indexOf(toolbar.front());
    ASSERT_GE(first, 0) << names.join(", ").toStdString();
    names = names.mid(first) + names.mid(0, first);
    EXPECT_EQ(names.mid(0, toolbar.size()), toolbar) << names.join(", ").toStdString();
    EXPECT_TRUE(names.contains("canvas")) << names.join(", ").toStdString();
}

} // namespace
} // namespace pelorin::test
