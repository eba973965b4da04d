// The main window's hooks on the document model: start-up, selection, advisory refresh,
// periodic work, notices and file-open requests.

#include "Pelorin/ui/shell/WindowHooks.h"

#include "Pelorin/ui/shell/OpenRequests.h"
#include "Pelorin/ui/shell/TypedEdits.h"
#include "tests/model_document/ModelFixture.h"
#include "tests/model_document/ModelProjects.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/ui/UiDoubles.h"

#include <QPromise>

#include <memory>

namespace pelorin::test {
namespace {

// Drives the hooks with recording and manual doubles around one document model. show() builds a
// set of hooks and starts it; a test then changes the model, fires the timer or sets a request
// URL, and reads the effect from the model or the doubles. Preferences, requests and the model
// outlive a set of hooks, so a second show() acts as a later start. Queued work waits until
// settle() or the executor runs it, which lets tests look at the busy state in between.
const QString walkthroughSeen = QString::fromLatin1(WindowHooks::walkthroughSeenKey);

// Counts the two calls separately and leaves the model alone, so a test can tell the model's save
// hook from the timer's autosave.
struct RecordingTypedEdits final : TypedEdits {
    int savePendings = 0;
    int autosaves = 0;
    void savePending(DocumentModel&) override { ++savePendings; }
    void autosave(DocumentModel&) override { ++autosaves; }
};

class WindowHooksTest : public ModelFixture {
protected:
    OpenRequests requests;
    RecordingAnnouncer announcer;
    FakeActivity activity;
    ManualTimer timer;
    RecordingTypedEdits typedEdits;
    // Every advisory run the hooks started, the newest last.
    std::vector<std::unique_ptr<QPromise<void>>> advisoryRuns;
    // Declared after the requests, the doubles and the advisory runs, so it is destroyed before
    // everything it was handed.
    std::unique_ptr<WindowHooks> hooks;

    // The window's content is shown: a new set of hooks starts, as at a start of the application.
    void show() {
        // On a second call the new hooks are constructed while the old ones still live; the
        // assignment then destroys the old ones, before start() runs.
        hooks = std::make_unique<WindowHooks>(
            model, requests,
            WindowHooks::Services{preferences, announcer, activity, timer, typedEdits, [this] {
                                      auto& run = advisoryRuns.emplace_back(
                                          std::make_unique<QPromise<void>>());
                                      // Started but not finished by any test, so a run stays open
                                      // until its future is cancelled.
                                      run->start();
                                      return run->future();
                                  }});
        hooks->start();
    }

    // Needs a set of hooks, so show() must have run. A missing key reads as an empty string.
    std::string advisoryKey() const { return hooks->advisories().currentKey().value_or(""); }

    QUrl writePdf(const std::string& name) {
        // The name is part of the content, so files with different names also differ in their
        // bytes.
        folder.write(name, "%PDF-1.7 " + name);
        return QUrl::fromLocalFile(QString::fromStdString((folder / name).string()));
    }

    TemporaryFolder folder;
};

TEST_F(WindowHooksTest, TheWalkthroughIsOfferedOnceAtTheFirstStartWithoutADocument) {
    std::optional<QVariant> seenWhenOffered;
    // The preference is read inside the signal, because the order of the two writes cannot be told
    // once show() has returned.
    QObject::connect(&model, &DocumentModel::showWalkthroughIntroChanged,
                     [&] { seenWhenOffered = preferences.value(walkthroughSeen); });
    show();
    EXPECT_TRUE(model.showWalkthroughIntro());
    EXPECT_EQ(seenWhenOffered, QVariant(true)) << "set before the introduction shows";

    model.setShowWalkthroughIntro(false);
    show();
    EXPECT_FALSE(model.showWalkthroughIntro()) << "a later start never offers it again";
}

TEST_F(WindowHooksTest, TheWalkthroughWaitsForAStartWithoutAnInterruptedRunOrADocument) {
    // A random id under the recovery key is enough for the start to report an interrupted project.
    preferences.setValue(QString::fromLatin1(DocumentModel::typedRecoveryKey),
                         QString::fromStdString(Uuid::random().text()));
    show();
    EXPECT_TRUE(model.interruptedProject());
    EXPECT_FALSE(model.showWalkthroughIntro());
    // A start that skips the offer must leave the key unset, or the introduction would count as
    // seen without having been shown.
    EXPECT_EQ(preferences.value(walkthroughSeen), std::nullopt);

    // Removed so that the open document is the only reason left to hold the introduction back.
    preferences.remove(QString::fromLatin1(DocumentModel::typedRecoveryKey));
    openStored(currentProject());
    show();
    EXPECT_FALSE(model.showWalkthroughIntro()) << "not over an open document";
    EXPECT_EQ(preferences.value(walkthroughSeen), std::nullopt);
}

TEST_F(WindowHooksTest, TheTypedEditHookAndThePeriodicWorkReachTheDraftWhileTheHooksLive) {
    show();
    ASSERT_TRUE(model.saveTypedEdits);
    model.saveTypedEdits();
    EXPECT_EQ(typedEdits.savePendings, 1);
    EXPECT_EQ(timer.interval, DocumentModel::periodicInterval);
    timer.fire();
    EXPECT_EQ(typedEdits.autosaves, 1);

    // Copied so that the call after reset() reaches this very hook, whatever the model holds by
    // then.
    const auto typedEditHook = model.saveTypedEdits;
    hooks.reset();
    typedEditHook();
    EXPECT_EQ(typedEdits.savePendings, 1) << "a hook whose window content is gone does nothing";
    EXPECT_FALSE(timer.cycle) << "the periodic work stops with the window's content";
}

TEST_F(WindowHooksTest, ASelectionTakesTheQueuedPageOrLetsTheCanvasFollowTheElement) {
    // Queued before the start, to show that starting is not taken for a selection and does not use
    // up the page.
    model.pendingSelectionPage = 4;
    show();
    EXPECT_EQ(model.pendingSelectionPage, 4) << "nothing moves when the content is first shown";

    // The first selection takes page 4 and empties the queue. The second finds no queued page, so
    // the selected page is cleared and the canvas follows the element.
    model.setSelectedNode("first");
    EXPECT_EQ(model.selectedPage(), 4);
    EXPECT_EQ(model.pendingSelectionPage, std::nullopt);

    model.setSelectedNode("second");
    EXPECT_EQ(model.selectedPage(), std::nullopt);
}

TEST_F(WindowHooksTest, AdvisoriesRerunWhenTheInspectionOrTheStructurePlanSizeChanges) {
    show();
    // The key is the inspection's hash, a bar and the number of structure items. Without a
    // document the hash is empty, and -1 stands for a missing structure plan.
    EXPECT_EQ(advisoryKey(), "|-1");
    ASSERT_EQ(advisoryRuns.size(), 1u);

    const LocalProject project = currentProject();
    openStored(project);
    const std::string sha = project.inspection->sha256;
    EXPECT_EQ(advisoryKey(), sha + "|-1");
    ASSERT_EQ(advisoryRuns.size(), 2u);
    EXPECT_TRUE(advisoryRuns[0]->future().isCanceled()) << "a new key cancels the running one";

    LocalProject next = *model.project();
    // One item takes the plan from missing to a size of 1, so the key goes from -1 to 1 with the
    // same hash and a third run starts.
    next.edits.structure = {StructureItem::make("a", "P", std::nullopt, {})};
    model.update(next);
    EXPECT_EQ(advisoryKey(), sha + "|1");
    EXPECT_EQ(advisoryRuns.size(), 3u);

    // Changes an item but not their number, so the key stays the same.
    next.edits.structure->front().alt = "A chart of the yearly results";
    model.update(next);
    EXPECT_EQ(advisoryRuns.size(), 3u) << "an alternative text does not rerun them";

    next.edits.structure->push_back(StructureItem::make("b", "Figure", "a", {}));
    model.update(next);
    EXPECT_EQ(advisoryKey(), sha + "|2");
    EXPECT_EQ(advisoryRuns.size(), 4u);

    hooks.reset();
    EXPECT_TRUE(advisoryRuns.back()->future().isCanceled()) << "cancelled when the content goes";
}

TEST_F(WindowHooksTest, EachNewNoticeTextIsAnnouncedOnce) {
    model.setNotice("Shown before the window");
    show();
    model.setNotice("Saved.");
    // Neither the repeated text nor the cleared notice is spoken: of the five calls in this test
    // only two reach the announcer.
    model.setNotice("Saved.");
    model.setNotice(std::nullopt);
    model.setNotice("Validated.");
    EXPECT_EQ(announcer.said, QStringList({"Saved.", "Validated."}));
}

TEST_F(WindowHooksTest, RequestsWhileBusyOpenOnlyTheLastOnceTheModelIsFree) {
    openStored(currentProject());
    show();
    // Recognition keeps the model busy until settle() runs its work, so all three requests arrive
    // while nothing can open.
    model.startRecognition(false);
    ASSERT_TRUE(model.busy());
    for (const char* name : {"first.pdf", "second.pdf", "third.pdf"})
        requests.setUrl(writePdf(name));
    EXPECT_TRUE(model.pendingOpen);

    settle();
    ASSERT_TRUE(model.project());
    EXPECT_EQ(model.project()->filename, "third.pdf");
    // Only one request waits at a time and a later one replaces it. A single engine call leaves no
    // room for the first two files.
    EXPECT_EQ(engine.calls, 1);
    EXPECT_FALSE(model.pendingOpen);
}

TEST_F(WindowHooksTest, AFileHandedOverWhileASheetHoldsAWorkingCopyOpensOnceItCloses) {
    openStored(currentProject());
    show();
    model.setShowNavigation(true);
    requests.setUrl(writePdf("earlier.pdf"));
    EXPECT_EQ(model.notice(), "\u201cearlier.pdf\u201d opens when this sheet closes.");
    requests.setUrl(writePdf("forwarded.pdf"));
    settle();
    // Settling does not open the waiting file while the sheet is still shown.
    EXPECT_EQ(model.project()->filename, "report.pdf");
    EXPECT_TRUE(model.pendingOpen);
    // The second file takes the only waiting place, and the notice names the one it pushed out, so
    // that file does not vanish silently.
    EXPECT_EQ(model.notice(), "\u201cforwarded.pdf\u201d opens when this sheet closes. It takes "
                              "the place of \u201cearlier.pdf\u201d, which was waiting to open.");
    EXPECT_EQ(announcer.said.back(), QString::fromStdString(*model.notice()));

    model.setShowNavigation(false);
    settle();
    ASSERT_TRUE(model.project());
    EXPECT_EQ(model.project()->filename, "forwarded.pdf");
    EXPECT_FALSE(model.pendingOpen);
}

TEST_F(WindowHooksTest, AFileHandedOverDuringAnOpeningOpensAfterItWithItsOwnProgress) {
    show();
    requests.setUrl(writePdf("first.pdf"));
    ASSERT_TRUE(model.busy());
    requests.setUrl(writePdf("second.pdf"));
    // What the window shows after every step: progress always names its stage.
    const auto look = [this] {
        EXPECT_TRUE(!model.busy() || !model.stage().empty())
            << "progress without a stage while "
            << (model.project() ? model.project()->filename : std::string("nothing")) << " shows";
    };
    // Looking after each single job catches the change from the first opening to the second, where
    // progress could show without a stage. Settling in one go would skip past it.
    deliver();
    look();
    while (executor.runNext()) {
        deliver();
        look();
    }
    ASSERT_TRUE(model.project());
    EXPECT_EQ(model.project()->filename, "second.pdf");
    // Unlike requests that replace each other while waiting, the first file was already opening,
    // so both reach the engine.
    EXPECT_EQ(engine.calls, 2);
}

TEST_F(WindowHooksTest, ARequestStandingBeforeTheWindowOpensAtOnceAndStays) {
    const QUrl url = writePdf("report.pdf");
    // Set before any hooks exist, so the start itself has to pick up the standing URL.
    requests.setUrl(url);
    show();
    EXPECT_TRUE(model.busy());
    settle();
    ASSERT_TRUE(model.project());
    EXPECT_EQ(model.project()->filename, "report.pdf");
    EXPECT_EQ(requests.url(), url);
}

TEST_F(WindowHooksTest, ARequestWhileIdleUnderAgentControlIsDropped) {
    show();
    model.setAgentControlEnabled(true);
    requests.setUrl(writePdf("report.pdf"));
    EXPECT_FALSE(model.pendingOpen);
    // Ending agent control and settling shows that the request was not kept for later.
    model.setAgentControlEnabled(false);
    settle();
    EXPECT_FALSE(model.project());
    EXPECT_EQ(engine.calls, 0);
}

} // namespace
} // namespace pelorin::test
