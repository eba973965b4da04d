/*
 * Shows a fix queue bar over a model and reads its labels, buttons and announcements back by
 * object name. Tests store a project whose inspection holds chosen checks, then step the queue
 * through the bar's own buttons or the model's stepFixQueue(). State flows from the checks to the
 * model's queue and on to the bar, so a test calls deliver() after a change and before it reads
 * the bar. Announcements gather in one recorder for the length of a test, which is why later
 * expectations count the earlier ones too.
 */
#include "Pelorin/ui/panels/FixQueueBar.h"

#include "Pelorin/model/panels/FixQueueBarState.h"

#include "Pelorin/ui/widgets/StatusPill.h"
#include "core/checks/PlainLanguage.h"
#include "tests/evidence/EvidenceFixture.h"
#include "tests/model_document/ModelFixture.h"
#include "tests/model_document/ModelProjects.h"
#include "tests/ui/UiDoubles.h"

#include <QLabel>
#include <QTest>
#include <QToolButton>

namespace pelorin::test {
namespace {

// The announcer is declared before the bar because members are built in order and destroyed in
// reverse, so the bar's reference stays valid for its whole life.
class FixQueueBarTest : public ModelFixture {
protected:
    RecordingAnnouncer announcer;
    FixQueueBar bar{model, announcer};

    FixQueueBarTest() {
        bar.resize(900, FixQueueBar::height);
        bar.show();
    }

    // Looks up by type as well as by name, so a part of another class counts as missing. A miss is
    // recorded but does not stop the test: null is returned, and a caller that dereferences it
    // crashes after the message.
    template <typename Part = QWidget> Part* part(const char* identifier) const {
        Part* found = bar.findChild<Part*>(QString::fromLatin1(identifier));
        EXPECT_NE(found, nullptr) << identifier;
        return found;
    }
    QString text(const char* identifier) const { return part<QLabel>(identifier)->text(); }
    bool enabled(const char* identifier) const { return part(identifier)->isEnabled(); }
    // Replaces just the checks and keeps the rest of the current project's inspection, which must
    // exist because it is dereferenced.
    void openWithChecks(std::vector<Finding> checks) {
        LocalProject project = currentProject();
        PDFInspection inspection = *project.inspection;
        inspection.checks = std::move(checks);
        project.inspection = std::move(inspection);
        openStored(project);
        deliver();
    }
    // Qt ignores click() on a disabled button, so a click that changes nothing does not fail here.
    // Check enabled() first where that matters.
    void click(const char* identifier) {
        part<QToolButton>(identifier)->click();
        deliver();
    }
};

TEST_F(FixQueueBarTest, AnEmptyQueueExplainsThatReviewStillNeedsEvidence) {
    openWithChecks({check("tags", "Tags", "pass")});
    // A passing check is no issue, so this step finds nothing to land on, yet the queue still
    // becomes active.
    model.stepFixQueue(1);
    deliver();
    EXPECT_TRUE(model.fixQueueActive());
    EXPECT_EQ(text("fix-queue.heading"), "0 open issues");
    EXPECT_FALSE(part("fix-queue.state")->isVisible());
    // The disjunction is false only if all three buttons are disabled.
    EXPECT_FALSE(enabled("fix-queue.previous") || enabled("fix-queue.open") ||
                 enabled("fix-queue.next"));
    EXPECT_TRUE(enabled("fix-queue.close"));
    EXPECT_EQ(text("fix-queue.title"), FixQueueBarState::noFindings);
    EXPECT_EQ(text("fix-queue.remark"),
              "Moving on does not resolve anything. Findings clear only when a fresh check stops "
              "reporting them, and human review is recorded only in Accessibility review.");
    EXPECT_TRUE(announcer.said.isEmpty());
}

TEST_F(FixQueueBarTest, StepsAnnounceTheNewIssueButNotTheFirstShowing) {
    // Failing and undecided checks both count as issues, which gives three.
    openWithChecks({check("tags", "Tags", "fail", "No structure tree."),
                    check("title", "Title", "fail", "No title."),
                    check("assistive-technology", "Reader test", "cannot-tell", "Try a reader.")});
    click("fix-queue.next");
    EXPECT_EQ(text("fix-queue.heading"), "Issue 1 of 3");
    EXPECT_EQ(part<StatusPill>("fix-queue.state")->text(), "Failing");
    EXPECT_EQ(text("fix-queue.title"), "Document check: Tags");
    EXPECT_EQ(text("fix-queue.detail"), "No structure tree.");
    EXPECT_TRUE(announcer.said.isEmpty()) << "the bar has only just appeared";

    click("fix-queue.next");
    // Comparing the whole list also proves that the step was announced once. The spoken title
    // drops the "Document check" prefix that the label shows.
    EXPECT_EQ(announcer.said, QStringList{"Issue 2 of 3. Title. Failing"});

    click("fix-queue.next");
    EXPECT_EQ(part<StatusPill>("fix-queue.state")->text(), "Needs human review");
    EXPECT_FALSE(enabled("fix-queue.open"));
    EXPECT_EQ(text("fix-queue.detail"),
              "Try a reader.\nValidate first. Review evidence is recorded against a checked "
              "output.");

    click("fix-queue.previous");
    // Three steps have followed the first showing: to issue 2, to issue 3 and back to 2.
    EXPECT_EQ(announcer.said.size(), 3);
    EXPECT_EQ(announcer.said.last(), "Issue 2 of 3. Title. Failing");

    click("fix-queue.close");
    EXPECT_FALSE(model.fixQueueActive());
    // The queue was closed on issue 2, so one step forward gives issue 3, the reader test. A queue
    // that started over would give the tags check instead.
    model.stepFixQueue(1);
    deliver();
    EXPECT_EQ(model.fixIssueID(), "check:assistive-technology") << "continues where it stopped";
    EXPECT_EQ(announcer.said.size(), 3) << "reappearing is no change of a shown bar";
}

TEST_F(FixQueueBarTest, OpenToolOpensTheSheetThatSteppingLeftClosed) {
    openWithChecks({check("tags", "Tags", "fail")});
    click("fix-queue.next");
    EXPECT_FALSE(model.showStructure());
    ASSERT_TRUE(enabled("fix-queue.open"));
    click("fix-queue.open");
    EXPECT_TRUE(model.showStructure());
    EXPECT_FALSE(enabled("fix-queue.previous") || enabled("fix-queue.open") ||
                 enabled("fix-queue.next"))
        << "the open workspace closes the gate";
    click("fix-queue.close");
    EXPECT_FALSE(model.fixQueueActive()) << "closing works whatever the gate";
}

TEST_F(FixQueueBarTest, ARepairedIssueLeavesTheCountAndAHint) {
    openWithChecks({check("tags", "Tags", "fail"), check("title", "Title", "fail")});
    click("fix-queue.next");
    // Goes through update() on a copy of the open project rather than openStored(), so the queue
    // meets the repair while it stands on the issue.
    LocalProject repaired = *model.project();
    PDFInspection inspection = *repaired.inspection;
    // Index 0 is the tags check, the issue that the first step landed on.
    inspection.checks[0].status = "pass";
    repaired.inspection = std::move(inspection);
    model.update(repaired);
    deliver();
    EXPECT_EQ(text("fix-queue.heading"), "1 open issue");
    EXPECT_FALSE(part("fix-queue.state")->isVisible());
    EXPECT_EQ(text("fix-queue.title"), FixQueueBarState::noLongerReported);
    EXPECT_FALSE(enabled("fix-queue.open"));
    // The title issue still lies ahead of the vanished one and nothing lies before it, so just
    // Next has somewhere to go.
    EXPECT_TRUE(enabled("fix-queue.next"));
    EXPECT_FALSE(enabled("fix-queue.previous"));
}

TEST_F(FixQueueBarTest, TurningPlainLanguageHintsOnElsewhereRecountsTheShownQueue) {
    // Ninety words with no sentence end between them, enough to draw a plain language hint once
    // hints are on.
    std::string wordy;
    for (int word = 0; word < 90; ++word)
        wordy += "considerable ";
    PDFNode root = node("1", "Document");
    root.children = {"2"};
    PDFNode paragraph = node("2", "P", "1");
    paragraph.page = 1;
    paragraph.actualText = wordy;
    LocalProject project = currentProject({root, paragraph});
    PDFInspection inspection = *project.inspection;
    inspection.language = "en";
    inspection.checks = {check("tags", "Tags", "pass")};
    project.inspection = std::move(inspection);
    openStored(project);
    model.stepFixQueue(1);
    deliver();
    EXPECT_EQ(text("fix-queue.heading"), "0 open issues");

    // Writes the preference directly, with no call to the bar or the model. The key's size is
    // passed along so that the conversion does not rely on a terminating zero.
    preferences.setValue(
        QString::fromUtf8(PlainLanguage::settingKey.data(),
                          static_cast<qsizetype>(PlainLanguage::settingKey.size())),
        true);
    deliver();
    // The sole check passes, so the one issue counted can come only from the wordy paragraph.
    EXPECT_EQ(text("fix-queue.heading"), "1 open issue");
}

TEST_F(FixQueueBarTest, IsOneLabelledGroupWhoseCommandsTabInOrder) {
    openWithChecks({check("tags", "Tags", "fail"), check("title", "Title", "fail")});
    click("fix-queue.next");
    EXPECT_EQ(bar.accessibleName(), "Guided fix queue");
    EXPECT_EQ(bar.geometry().height(), 116);
    // The walk starts from this widget itself and not from the application's focus widget, so the
    // window need not be active.
    QWidget* focus = part("fix-queue.previous");
    focus->setFocus();
    QStringList order{focus->objectName()};
    for (int i = 0; i < 3; ++i) {
        focus = focus->nextInFocusChain();
        // The focus chain also holds labels and containers, which Tab passes over. It is circular,
        // so the loop relies on at least one enabled tab stop.
        while (!(focus->focusPolicy() & Qt::TabFocus) || !focus->isEnabled())
            focus = focus->nextInFocusChain();
        order << focus->objectName();
    }
    EXPECT_EQ(order, (QStringList{"fix-queue.previous", "fix-queue.open", "fix-queue.next",
                                  "fix-queue.close"}));
}

} // namespace
} // namespace pelorin::test
