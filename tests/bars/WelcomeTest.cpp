/*
 * Shows the welcome page over a model and an agent controller and checks its buttons, its progress
 * and notice lines, its entrance and what a screen reader would read. The model's busy state and
 * the controller's enabled state both close the buttons, and an interrupted project brings up a
 * third one. The entrance starts when the page is first shown, so the reduced motion flag has to
 * be set before show(). Progress and notices are read without a deliver() call, so the page must
 * follow the model directly.
 */
#include "Pelorin/ui/panels/Welcome.h"

#include "Pelorin/model/agent/AgentController.h"
#include "tests/model_document/ModelFixture.h"
#include "tests/support/AgentDoubles.h"
#include "tests/support/TemporaryFolder.h"

#include <QAccessible>
#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace pelorin::test {
namespace {

// The page is built on the model, the controller and the flag, and the controller on the doubles'
// services, so the order of these members matters. The flag is read through a callback and can
// change after construction.
class WelcomeTest : public ModelFixture {
protected:
    test::AgentDoubles agentDoubles;
    AgentController agents{agentDoubles.services()};
    bool reduced = false;
    Welcome welcome{model, agents, [this] { return reduced; }};
    TemporaryFolder folder;

    // The controller has the model as its editor before any test switches agent control on.
    WelcomeTest() { agents.setEditor(&model); }

    template <typename Part = QWidget> Part* part(const char* identifier) const {
        Part* found = welcome.findChild<Part*>(QString::fromLatin1(identifier));
        EXPECT_NE(found, nullptr) << identifier;
        return found;
    }
    std::vector<QPushButton*> buttons() const {
        return {part<QPushButton>("welcome.open"), part<QPushButton>("welcome.projects"),
                part<QPushButton>("recovery.review")};
    }
    // Starts opening a PDF; the engine waits until the test settles.
    void startOpening() {
        // Writes a real file, so that the path given to the model exists while it opens.
        folder.write("report.pdf", "%PDF-1.7 a report");
        model.startOpen(QUrl::fromLocalFile(QString::fromStdString(folder / "report.pdf")));
        ASSERT_TRUE(model.busy());
    }
    // No effect on the row means that it is painted fully opaque, so a finished or skipped fade
    // reads as 1.0.
    double rowOpacity() const {
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(part("welcome.row")->graphicsEffect());
        return effect ? effect->opacity() : 1.0;
    }
};

TEST_F(WelcomeTest, TheButtonsAreClosedWhileBusyOrUnderAgentControl) {
    // Brings the recovery button into use, so the test covers all three buttons.
    model.setInterruptedProject(Uuid::random());
    welcome.show();
    struct Case {
        const char* name;
        std::function<void()> enter;
        std::function<void()> leave;
    };
    // Both reasons for closing the buttons go through the same steps: enter the state, check, then
    // leave it.
    const Case cases[] = {
        {"busy", [this] { startOpening(); }, [this] { settle(); }},
        {"agent control", [this] { agents.setEnabled(true); },
         [this] { agents.setEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // In the second round this also proves that settling the first operation opened the
        // buttons again.
        for (QPushButton* button : buttons())
            EXPECT_TRUE(button->isEnabled()) << button->objectName().toStdString();
        c.enter();
        for (QPushButton* button : buttons())
            EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
        c.leave();
    }
}

TEST_F(WelcomeTest, TheTypedEditsButtonStandsOnlyForAnInterruptedProject) {
    welcome.show();
    auto* recovery = part<QPushButton>("recovery.review");
    EXPECT_FALSE(recovery->isVisible());
    const Uuid interrupted = Uuid::random();
    model.setInterruptedProject(interrupted);
    ASSERT_TRUE(recovery->isVisible());
    EXPECT_EQ(recovery->text(), "Review typed edits from your last session…");
    // Positions are measured from the parent's top, so a larger value lies lower: the recovery
    // button must start below the bottom edge of the projects button.
    const int projects = part("welcome.projects")->geometry().bottom();
    EXPECT_GT(recovery->geometry().top(), projects);

    recovery->click();
    // The click hands the project over and clears it in the model, and that alone hides the button
    // again.
    EXPECT_FALSE(model.interruptedProject()) << "the interrupted project is being reopened";
    EXPECT_FALSE(recovery->isVisible());
}

TEST_F(WelcomeTest, TheWaysInReachTheModel) {
    welcome.show();
    part<QPushButton>("welcome.projects")->click();
    EXPECT_TRUE(model.showProjects());
    part<QPushButton>("welcome.open")->click();
    // The file panel is a double that keeps the message it was given, so no dialog opens.
    EXPECT_EQ(panels.message, "Choose a PDF to work on locally. The original will be preserved.");
    EXPECT_NE(part("welcome.open")->findChild<QLabel*>(), nullptr);
    // The shortcut hint is a label inside the button and not part of the button's own text.
    EXPECT_EQ(part("welcome.open")->findChild<QLabel*>()->text(), "Ctrl+O");
}

TEST_F(WelcomeTest, ProgressAndNoticeLinesFollowTheModel) {
    welcome.show();
    EXPECT_FALSE(part("welcome.progress")->isVisible());
    EXPECT_FALSE(part("welcome.notice")->isVisible());

    startOpening();
    // Set while the operation is running, so that both lines show at once and their order can be
    // compared.
    model.setNotice("Opening was cancelled before.");
    EXPECT_TRUE(part("welcome.progress")->isVisible());
    EXPECT_EQ(part<QLabel>("welcome.stage")->text(), QString::fromStdString(model.stage()));
    EXPECT_EQ(part("welcome.progress")->accessibleName(), "Inspecting your PDF locally…");
    EXPECT_TRUE(part("welcome.notice")->isVisible());
    EXPECT_EQ(part<QLabel>("welcome.notice")->text(), "Opening was cancelled before.");
    EXPECT_GT(part("welcome.notice")->geometry().top(), part("welcome.progress")->geometry().top());

    model.cancel();
    settle();
    EXPECT_FALSE(part("welcome.progress")->isVisible());
    // Cleared by hand because the end of the operation takes away the progress line but not
    // necessarily a notice.
    model.setNotice(std::nullopt);
    EXPECT_FALSE(part("welcome.notice")->isVisible());
}

TEST_F(WelcomeTest, WithReducedMotionTheColumnsStandInPlaceAtOnce) {
    reduced = true;
    // Creating the page does not start the entrance. Showing it does, and with reduced motion it
    // is finished within show().
    EXPECT_FALSE(welcome.entered());
    welcome.show();
    EXPECT_TRUE(welcome.entered());
    EXPECT_EQ(welcome.offset(), 0);
    EXPECT_EQ(rowOpacity(), 1.0);
}

TEST_F(WelcomeTest, OtherwiseTheColumnsFadeInAndRise) {
    welcome.show();
    // Read before any events run, so the columns are still at their starting offset and not yet
    // opaque.
    EXPECT_EQ(welcome.offset(), Welcome::rise);
    EXPECT_LT(rowOpacity(), 1.0);
    // Waits for both conditions together, since the rise and the fade have to end for the entrance
    // to be over.
    EXPECT_TRUE(QTest::qWaitFor([this] { return welcome.offset() == 0 && rowOpacity() == 1.0; }));
    // A second show must leave the offset at zero at once, with no new rise.
    welcome.hide();
    welcome.show();
    EXPECT_EQ(welcome.offset(), 0) << "the entrance happens once";
}

// What a screen reader reads: the names of the accessible objects that show, depth first.
void showingNames(QAccessibleInterface& object, QStringList& names) {
    // An invisible object ends its whole branch, so the names of its children are left out too.
    if (object.state().invisible)
        return;
    const QString name = object.text(QAccessible::Name);
    if (!name.isEmpty())
        names.append(name);
    // A child index may yield no interface, hence the check. The parent's name is added before
    // those of its children.
    for (int index = 0; index < object.childCount(); ++index)
        if (QAccessibleInterface* child = object.child(index))
            showingNames(*child, names);
}

TEST_F(WelcomeTest, TheProductIsNamedOnceAndThePrimaryButtonShowsFocus) {
    welcome.resize(1000, 700);
    welcome.show();
    QApplication::setActiveWindow(&welcome);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&welcome));
    QStringList names;
    showingNames(*QAccessible::queryAccessibleInterface(&welcome), names);
    // Counts exact matches, so a longer name that merely contains the word does not add to it.
    EXPECT_EQ(names.count(QStringLiteral("Pelorin")), 1) << names.join(", ").toStdString();

    // Focus changes the button's own pixels, not only a state a screen reader sees.
    auto* open = part<QPushButton>("welcome.open");
    // Activating the window may already have given this button focus, which would make the two
    // pictures equal.
    open->clearFocus();
    const QImage unfocused = open->grab().toImage();
    // Tab is given as the reason, so the button is drawn as it is for someone using the keyboard.
    open->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(open->hasFocus());
    const QImage focused = open->grab().toImage();
    int changed = 0;
    // Compares the two pictures pixel by pixel and adds one for each difference. They are the same
    // size because the button is not resized in between.
    for (int y = 0; y < focused.height(); ++y)
        for (int x = 0; x < focused.width(); ++x)
            changed += focused.pixel(x, y) != unfocused.pixel(x, y);
    // The limit is the button's perimeter: one of 200 by 40 needs more than 480 changed pixels. A
    // small mark or a change in the text alone would hardly reach that.
    EXPECT_GT(changed, 2 * (open->width() + open->height())) << "a ring around the button";
}

} // namespace
} // namespace pelorin::test
