// The person's activity as the application's input filter and state report it.

#include "Pelorin/ui/shell/InputActivity.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTest>
#include <QWidget>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace pelorin::test {
namespace {

// Checks which events restart the idle time and which application states count as active. Each row
// of the table builds one event and says whether it is the person's input; the test sends it
// through the application between two advances of a test clock and reads the idle seconds.
struct InputCase {
    // Becomes the test's name suffix, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    // A factory instead of an event: the table's rows are copied, which a row owning a unique_ptr
    // could not be.
    std::function<std::unique_ptr<QEvent>()> make;
    bool counts;
};

class InputActivityTest : public ::testing::TestWithParam<InputCase> {};

TEST_P(InputActivityTest, IdleTimeRestartsAtThePersonsInput) {
    TestClock clock{Date(1'000)};
    InputActivity activity(clock);
    clock.advance(30);
    EXPECT_DOUBLE_EQ(activity.idleSeconds(), 30) << "idle since the filter started";

    // sendEvent() runs the application's event filters before the receiver sees the event, so a
    // bare QObject is enough and no widget has to be shown.
    QObject receiver;
    const std::unique_ptr<QEvent> event = GetParam().make();
    QCoreApplication::sendEvent(&receiver, event.get());
    clock.advance(5);
    // The event comes at 30 seconds and the reading at 35. Input that counts leaves 35 - 30 = 5;
    // other events leave the full 35.
    EXPECT_DOUBLE_EQ(activity.idleSeconds(), GetParam().counts ? 5 : 35);
}

const QPointF origin(10, 10);

// The Paint row sends an UpdateRequest, which comes from the toolkit and not from the person, so
// it must let the idle time run on.
INSTANTIATE_TEST_SUITE_P(
    Events, InputActivityTest,
    ::testing::Values(
        InputCase{
            "Key",
            [] { return std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier); },
            true},
        InputCase{"MousePress",
                  [] {
                      return std::make_unique<QMouseEvent>(QEvent::MouseButtonPress, origin, origin,
                                                           Qt::LeftButton, Qt::LeftButton,
                                                           Qt::NoModifier);
                  },
                  true},
        InputCase{"MouseMove",
                  [] {
                      return std::make_unique<QMouseEvent>(QEvent::MouseMove, origin, origin,
                                                           Qt::NoButton, Qt::NoButton,
                                                           Qt::NoModifier);
                  },
                  true},
        InputCase{"Wheel",
                  [] {
                      // The angle delta is in eighths of a degree, so 120 is a turn of 15 degrees.
                      return std::make_unique<QWheelEvent>(origin, origin, QPoint(), QPoint(0, 120),
                                                           Qt::NoButton, Qt::NoModifier,
                                                           Qt::NoScrollPhase, false);
                  },
                  true},
        InputCase{"Touch", [] { return std::make_unique<QTouchEvent>(QEvent::TouchBegin); }, true},
        InputCase{"Paint", [] { return std::make_unique<QEvent>(QEvent::UpdateRequest); }, false}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(InputActivity, TheApplicationIsActiveOnlyWhileItsStateIsActive) {
    const TestClock clock;
    auto window = std::make_unique<QWidget>();
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // Without a state function the real application state is read, hence the wait for an active
    // window above.
    EXPECT_TRUE(InputActivity(clock).applicationActive()) << "one of its windows has the focus";

    for (const auto state : {Qt::ApplicationInactive, Qt::ApplicationHidden,
                             Qt::ApplicationSuspended, Qt::ApplicationActive}) {
        // The given function replaces the real state, so states a test run cannot easily reach are
        // covered too.
        const InputActivity activity(clock, [state] { return state; });
        EXPECT_EQ(activity.applicationActive(), state == Qt::ApplicationActive) << state;
    }
}

} // namespace
} // namespace pelorin::test
