/*
 * Shows a status bar over a model and checks its two forms, one for a running operation and one
 * for idle, along with the fade between them. Tests start an operation that stays pending until
 * settle(), so the busy form can be read in between. The model supplies the stage, notice, save
 * state and evidence, while the fixture's flag decides whether motion is reduced. Notices are read
 * straight after they are set, so the bar has to follow those without waiting for events.
 */
#include "Pelorin/ui/panels/StatusBar.h"

#include "core/evidence/ReviewCatalog.h"
#include "tests/evidence/EvidenceFixture.h"
#include "tests/model_document/ModelFixture.h"
#include "tests/model_document/ModelProjects.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace pelorin::test {
namespace {

// The bar gets a callback and not a value, so a test can flip the flag after the bar exists. The
// flag is declared first, so it is initialised before the bar can ask for it.
class StatusBarTest : public ModelFixture {
protected:
    bool reduced = false;
    StatusBar bar{model, [this] { return reduced; }};

    StatusBarTest() { bar.show(); }

    template <typename Part = QWidget> Part* part(const char* identifier) const {
        Part* found = bar.findChild<Part*>(QString::fromLatin1(identifier));
        EXPECT_NE(found, nullptr) << identifier;
        return found;
    }
    // Also checks on each call that exactly one of the two forms is visible.
    bool busyForm() const {
        EXPECT_NE(part("status.working")->isVisible(), part("status.idle")->isVisible());
        return part("status.working")->isVisible();
    }
    // Opens a project and starts validating it; the engine waits until the test settles.
    void startValidation() {
        openStored(currentProject());
        // Works on a copy: validate() fills in the candidate and evidence that the engine will
        // hand back, while the model's own project stays as it was.
        LocalProject checked = *model.project();
        validate(checked);
        engine.prepared = {*checked.candidate, *checked.evidence};
        model.startValidation();
        // A failed ASSERT leaves this helper only, and the calling test carries on.
        ASSERT_TRUE(model.busy());
    }
};

TEST_F(StatusBarTest, BusyShowsTheStageAndCancelStopsTheOperation) {
    startValidation();
    EXPECT_TRUE(busyForm());
    EXPECT_EQ(part<QLabel>("status.stage")->text(), QString::fromStdString(model.stage()));
    // Guards the comparison above, which an empty stage and an empty label would also pass.
    EXPECT_FALSE(model.stage().empty());

    part<QPushButton>("status.cancel")->click();
    settle();
    EXPECT_FALSE(busyForm());
    EXPECT_EQ(part<QLabel>("status.notice")->text(),
              "Operation cancelled. Your original and saved edits are intact.");
}

TEST_F(StatusBarTest, IdleShowsTheSaveStateAndTheNoticeOrTheDefault) {
    openStored(currentProject());
    auto* notice = part<QLabel>("status.notice");
    // Without a notice the bar falls back to a default whose tooltip is a longer sentence. With a
    // notice, label and tooltip are the same text.
    model.setNotice(std::nullopt);
    EXPECT_EQ(notice->text(), "Original preserved · Encrypted on this computer");
    EXPECT_EQ(notice->toolTip(), "The original is preserved. Your project is encrypted locally.");
    model.setNotice("Alternative text saved to the draft.");
    EXPECT_EQ(notice->text(), "Alternative text saved to the draft.");
    EXPECT_EQ(notice->toolTip(), "Alternative text saved to the draft.");

    EXPECT_EQ(part("status.saved")->accessibleName(), "Saved");
    model.renameOpenProject("Renamed");
    // The rename must leave the project unsaved until settle(), or the "Saving" state could not be
    // seen.
    ASSERT_FALSE(model.saved());
    EXPECT_EQ(part("status.saved")->accessibleName(), "Saving");
    settle();
    EXPECT_EQ(part("status.saved")->accessibleName(), "Saved");
}

TEST_F(StatusBarTest, TheFormChangeFadesUnlessMotionIsReduced) {
    openStored(currentProject());
    const auto opacity = [this](const char* identifier) {
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(part(identifier)->graphicsEffect());
        // A widget with no effect is painted fully opaque, so it counts as 1.0. That covers a fade
        // that never began as well as one already removed.
        return effect ? effect->opacity() : 1.0;
    };
    reduced = true;
    startValidation();
    EXPECT_EQ(opacity("status.working"), 1.0);
    model.cancel();
    settle();
    EXPECT_EQ(opacity("status.idle"), 1.0);

    reduced = false;
    startValidation();
    // Read before the event loop runs again, while the fade is still near its start.
    EXPECT_LT(opacity("status.working"), 1.0);
}

// The form and the saved symbol fade in together when an operation ends; the bar still paints
// with one painter at a time (Qt warns at every repaint of a fading widget inside another), and
// no fade is left on a widget once it has ended.
TEST_F(StatusBarTest, FadesNeverNestAndLeaveNothingBehind) {
    // Static because a message handler is a plain function pointer, so the lambda cannot capture a
    // local list. It outlives the test and is therefore cleared first.
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& message) {
            if (message.contains(QLatin1String("QPainter")))
                warnings << message;
        });
    startValidation();
    // The rename makes the saved symbol change as well, so that both fades start when the
    // operation settles.
    model.renameOpenProject("Renamed");
    settle();
    // Each grab() forces a full repaint while the fades are running, which is when nested painters
    // would warn.
    for (int frame = 0; frame < 5; ++frame)
        bar.grab();
    // Must outlast the fades, since the last check expects no effect to be left.
    QTest::qWait(250);
    deliver();
    bar.grab();
    // Restored before the expectations, so that later messages do not end up in this list.
    qInstallMessageHandler(previous);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
    for (const char* identifier : {"status.idle", "status.saved", "status.working"})
        EXPECT_EQ(part(identifier)->graphicsEffect(), nullptr) << identifier;
}

TEST_F(StatusBarTest, ReviewItemsAreCountedOnlyWithEvidence) {
    openStored(currentProject());
    EXPECT_FALSE(part("status.reviews")->isVisible());

    LocalProject checked = currentProject();
    validate(checked);
    openStored(checked);
    auto* reviews = part<QLabel>("status.reviews");
    EXPECT_TRUE(reviews->isVisible());
    // The number comes from the catalogue, so adding a criterion does not break the test.
    EXPECT_EQ(reviews->text(),
              QStringLiteral("%1 review items remaining").arg(ReviewCatalog::criteria.size()));
    EXPECT_EQ(reviews->toolTip(), "Machine checks do not complete human accessibility review.");

    for (const ReviewCriterion& criterion : ReviewCatalog::criteria)
        checked.evidence->reviews.push_back(
            review(criterion.id, "pass", checked.evidence->outputSHA256));
    // Every criterion now has a passing review. Dropping the last leaves one open, which gives the
    // singular wording, and adding it back below brings the count to zero.
    checked.evidence->reviews.pop_back();
    openStored(checked);
    EXPECT_EQ(reviews->text(), "1 review item remaining");
    checked.evidence->reviews.push_back(
        review(ReviewCatalog::criteria.back().id, "pass", checked.evidence->outputSHA256));
    openStored(checked);
    EXPECT_EQ(reviews->text(), "0 review items remaining");
}

} // namespace
} // namespace pelorin::test
