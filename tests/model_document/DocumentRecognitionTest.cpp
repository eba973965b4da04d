// Text recognition of the open project and the corrections of its transcript.

#include "core/agent/AgentFailure.h"
#include "core/base/CancellationError.h"
#include "tests/model_document/ChangesWhileBusy.h"
#include "tests/model_document/ModelFixture.h"
#include "tests/model_document/ModelProjects.h"
#include "tests/model_document/UnavailableRecognitionService.h"

#include <functional>
#include <limits>

namespace pelorin::test {
namespace {

// Runs text recognition on the open project and then corrects the transcript it leaves.
// startRecognition leaves its work on the executor; settle() runs it to the end, while step() runs
// only the reading, so that a change can come before the save is done. A completion, if given,
// hears how the run ended; without one, a failure of the run goes to the model's error.
// Corrections work on the stored transcript: one that applies raises the revision by one, and one
// that is refused leaves the project as it was.
constexpr const char* readyNotice = "Local text is ready for comparison. Recognition does not add "
                                    "PDF tags or replace missing image descriptions.";
constexpr const char* cancelledNotice = "Text recognition cancelled. Your saved work is intact.";
constexpr const char* limitError =
    "This page's text is over the 100,000 character limit, so it wasn't saved.";

// What a completion heard: "ok", "cancelled", or the failure's code (if any) and sentence.
struct Heard {
    std::vector<std::string> outcomes;
    // The returned function points at this Heard, which must therefore live until the run has
    // reported.
    DocumentModel::Completion completion() {
        return [this](std::exception_ptr failure) {
            // A null pointer means success. The return only leaves the function early, as
            // push_back gives nothing back.
            if (!failure)
                return outcomes.push_back("ok");
            try {
                // Rethrowing is the way to learn the type behind an exception_ptr. The general
                // handler comes last so that the two specific ones are tried first.
                std::rethrow_exception(failure);
            } catch (const CancellationError&) {
                outcomes.push_back("cancelled");
            } catch (const AgentFailure& refused) {
                outcomes.push_back(refused.code + ": " + refused.message);
            } catch (const std::exception& error) {
                outcomes.push_back(error.what());
            }
        };
    }
};

// Every line gets the same box, so lines made here differ in text and, if asked, in confidence,
// but never in position.
OCRLine line(const std::string& text, float confidence = 0.9f) {
    return OCRLine::make(text, 0.1, 0.8, 0.5, 0.05, confidence);
}

TranscriptPage recognisedPage(std::int64_t page, std::vector<OCRLine> lines) {
    std::string text;
    // Joins the lines with a newline between them and none at the start: page 2 becomes "Scanned
    // line one\nline two".
    for (const OCRLine& each : lines)
        text += (text.empty() ? "" : "\n") + each.text;
    return TranscriptPage::make(page, text, TranscriptPage::recognisedMethod, 0.9f,
                                std::move(lines));
}

class DocumentRecognition : public ModelFixture {
protected:
    void SetUp() override {
        // Page 1 has no lines while pages 2 and 3 do. The line tests need both kinds, and the
        // stage test needs exactly three pages.
        recognition.pages = {TranscriptPage::make(1, "Annual report", "PDF text extraction",
                                                  std::nullopt, std::nullopt),
                             recognisedPage(2, {line("Scanned line one"), line("line two")}),
                             recognisedPage(3, {line("Last page")})};
        openStored(currentProject());
        store.saves.clear();
    }

    // The open project with `project`'s transcript, as a recognition would have left it.
    void recognise() {
        model.startRecognition(false);
        settle();
        ASSERT_TRUE(model.project()->transcript);
        // Removes the run's own notice and save, so that a test sees only those of its
        // corrections.
        model.setNotice(std::nullopt);
        store.saves.clear();
    }

    std::vector<std::string> stagesDuring(const std::function<void()>& run) {
        std::vector<std::string> stages;
        const auto connection = QObject::connect(&model, &DocumentModel::stageChanged,
                                                 [&] { stages.push_back(model.stage()); });
        run();
        // The slot writes to the local list, so it must be disconnected before the list goes out
        // of scope.
        QObject::disconnect(connection);
        return stages;
    }
};

TEST_F(DocumentRecognition, ShowsEachPageThenStoresTheTranscript) {
    // A copy, because the run replaces the open project and a reference would not keep the earlier
    // values.
    const LocalProject before = *model.project();
    Heard heard;
    bool busyWhenHeard = false;
    auto completion = heard.completion();
    const auto stages = stagesDuring([&] {
        model.startRecognition(true, [&](std::exception_ptr failure) {
            // Sampled inside the callback; once settle() returns, the model is free and the order
            // could no longer be seen.
            busyWhenHeard = model.busy();
            completion(failure);
        });
        settle();
    });
    // The stages come in page order, and the closing empty one clears the display.
    EXPECT_EQ(stages, (std::vector<std::string>{
                          "Preparing local text recognition…",
                          "Reading page 1 of 3 on this computer…",
                          "Reading page 2 of 3 on this computer…",
                          "Reading page 3 of 3 on this computer…",
                          "",
                      }));
    EXPECT_TRUE(recognition.forcedOCR);
    EXPECT_EQ(heard.outcomes, std::vector<std::string>{"ok"});
    EXPECT_TRUE(busyWhenHeard) << "the completion is heard before the model is free";
    EXPECT_FALSE(model.busy());
    EXPECT_EQ(model.notice(), readyNotice);
    EXPECT_TRUE(model.saved());
    const LocalProject& shown = *model.project();
    ASSERT_TRUE(shown.transcript);
    // The hash ties the transcript to the exact bytes of the original it was read from.
    EXPECT_EQ(shown.transcript->sourceSHA256, sha256(before.original.view()));
    EXPECT_EQ(shown.transcript->pages.size(), 3u);
    EXPECT_EQ(shown.revision, before.revision + 1);
    EXPECT_EQ(shown.modifiedAt, clock.now());
    EXPECT_EQ(shown.undo.size(), before.undo.size()) << "no undo step";
    // One save for the whole run, not one for each page, and it holds exactly what is shown.
    ASSERT_EQ(store.saves.size(), 1u);
    EXPECT_EQ(encoded(store.saves.back()), encoded(shown));
}

TEST_F(DocumentRecognition, IsUnavailableWhileBusyOrWithoutAProject) {
    Heard heard;
    DocumentModel closed{DocumentServices{engine, store, panels, preferences, systemLog, clock,
                                          executor, diagnostics, FileSystem::real(), recognition}};
    closed.startRecognition(false, heard.completion());
    // Without a completion a refusal is silent: there is no one to tell, and the stage stays
    // empty.
    closed.startRecognition(false);
    EXPECT_EQ(closed.stage(), "");
    // Not settled yet, so the model is still busy when the two calls below arrive.
    model.startRecognition(false);
    const auto stages = stagesDuring([&] {
        model.startRecognition(false, heard.completion());
        model.startRecognition(false);
    });
    EXPECT_TRUE(stages.empty());
    settle();
    // One refusal comes from the closed model and one from the busy one. The run in progress and
    // the calls without a completion add nothing to the list.
    EXPECT_EQ(heard.outcomes,
              std::vector<std::string>(2, "unavailable: Text recognition is unavailable."));
    EXPECT_EQ(recognition.calls, 1);
}

TEST_F(DocumentRecognition, ACancelWhileTheLastPageIsReadChangesNothing) {
    const std::string before = encoded(*model.project());
    recognition.during = [this](int page) {
        // Page 3 is the last, so this is the latest cancel during the reading. The pages already
        // read are dropped and not kept as a partial transcript.
        if (page == 3)
            model.cancel();
    };
    Heard heard;
    model.startRecognition(false, heard.completion());
    settle();
    EXPECT_EQ(heard.outcomes, std::vector<std::string>{"cancelled"});
    EXPECT_EQ(model.notice(), cancelledNotice);
    // A cancel is reported by the notice and the completion, never as an error.
    EXPECT_EQ(model.error(), std::nullopt);
    EXPECT_EQ(encoded(*model.project()), before);
    EXPECT_TRUE(store.saves.empty());
    EXPECT_FALSE(model.busy());
    EXPECT_EQ(model.stage(), "");
}

TEST_F(DocumentRecognition, FailuresGoToTheCompletionOrToError) {
    // Declared before the model that is given it, so it is destroyed after that model.
    UnavailableRecognitionService unavailable;
    DocumentModel placeholder{DocumentServices{engine, store, panels, preferences, systemLog, clock,
                                               executor, diagnostics, FileSystem::real(),
                                               unavailable}};
    // The second model opens the project by its id from the shared store, so the store must hold
    // it first.
    store.stored[model.project()->id] = *model.project();
    placeholder.openProject(model.project()->id);
    settle();
    const std::string before = encoded(*placeholder.project());
    Heard heard;
    placeholder.startRecognition(false, heard.completion());
    settle();
    EXPECT_EQ(heard.outcomes,
              std::vector<std::string>{UnavailableRecognitionService::unavailableMessage});
    EXPECT_EQ(placeholder.error(), std::nullopt) << "the agent path never writes error";

    // The same failure once more, now without a completion, so the model's error is the place left
    // to report it.
    placeholder.startRecognition(false);
    settle();
    EXPECT_EQ(placeholder.error(), UnavailableRecognitionService::unavailableMessage);
    EXPECT_EQ(encoded(*placeholder.project()), before);
    EXPECT_FALSE(placeholder.busy());
    EXPECT_EQ(placeholder.stage(), "");
}

TEST_F(DocumentRecognition, ASaveFailurePublishesNothing) {
    const std::string before = encoded(*model.project());
    // The reading succeeds and only the save fails. The project must then stay without the
    // transcript, or the model would show text that the store does not hold.
    store.failures = {"The disk is full."};
    model.startRecognition(false);
    settle();
    EXPECT_EQ(model.error(), "The disk is full.");
    EXPECT_EQ(encoded(*model.project()), before);
}

TEST_F(DocumentRecognition, RunningAgainReplacesTheWholeTranscript) {
    recognise();
    model.correctTranscript(1, "Corrected");
    settle();
    // The next run returns a single page. Pages 2 and 3 and the correction of page 1 must all
    // disappear, which shows that nothing is merged.
    recognition.pages = {
        TranscriptPage::make(1, "Fresh", "PDF text extraction", std::nullopt, std::nullopt)};
    model.startRecognition(false);
    settle();
    const auto& pages = model.project()->transcript->pages;
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].text, "Fresh");
}

// Working time, kept typed edits, a rename and an archive made while recognition ran are kept
// with its result, in memory and in the last save, whether they came during the reading or
// during the save of the result.
TEST_F(DocumentRecognition, ChangesMadeWhileItRanAreKept) {
    for (const ChangeWhileBusy& change : changesWhileBusy()) {
        for (const bool duringSave : {false, true}) {
            SCOPED_TRACE(std::string(change.name) + (duringSave ? " during the save" : ""));
            // Opened afresh in each round, so that no transcript or change from an earlier one can
            // satisfy the checks.
            openStored(currentProject());
            model.startRecognition(false);
            if (duringSave)
                step(); // the reading: its result is joined and its save waits
            change.make(model);
            // Read after the change, so the result has to be newer than the change itself and not
            // just newer than the project the run started from.
            const std::uint64_t changedRevision = model.project()->revision;
            settle();
            ASSERT_FALSE(model.busy());
            const LocalProject& shown = *model.project();
            EXPECT_TRUE(change.kept(shown));
            EXPECT_TRUE(shown.transcript);
            EXPECT_GT(shown.revision, changedRevision) << "the store takes it as the newest";
            EXPECT_TRUE(model.saved());
            ASSERT_FALSE(store.saves.empty());
            EXPECT_EQ(encoded(store.saves.back()), encoded(shown));
        }
    }
}

TEST_F(DocumentRecognition, CorrectingAPageKeepsItsLinesAndCountsGraphemes) {
    recognise();
    // "é" written as "e" with a combining acute: two code points, one user-perceived character.
    std::string atLimit;
    // Builds exactly as many user-perceived characters as the limit allows. At 100,000 that is
    // 200,000 code points and 300,000 bytes of UTF-8, so a check that counted either of those
    // would refuse this text.
    for (std::size_t i = 0; i < DocumentModel::transcriptPageLimit; ++i)
        atLimit += "e\u0301";
    const std::uint64_t revision = model.project()->revision;
    model.correctTranscript(2, atLimit);
    EXPECT_EQ(model.notice(), "Text correction saved.");
    EXPECT_EQ(model.error(), std::nullopt);
    const TranscriptPage& corrected = model.project()->transcript->pages[1];
    EXPECT_EQ(corrected.text, atLimit);
    // Correcting the page text leaves the recognised lines alone, even though they no longer spell
    // out that text.
    EXPECT_EQ(corrected.lines->size(), 2u);
    EXPECT_EQ(corrected.method, TranscriptPage::recognisedMethod);
    EXPECT_EQ(model.project()->revision, revision + 1);
    // The correction shows at once, while its save still waits for settle().
    EXPECT_FALSE(model.saved());
    settle();
    EXPECT_TRUE(model.saved());

    model.setNotice(std::nullopt);
    // One character over the limit. The text is refused as a whole and not cut to fit, so the
    // earlier correction and its revision stay.
    model.correctTranscript(2, atLimit + "e");
    EXPECT_EQ(model.error(), limitError);
    EXPECT_EQ(model.project()->transcript->pages[1].text, atLimit);
    EXPECT_EQ(model.project()->revision, revision + 1);
}

TEST_F(DocumentRecognition, CorrectingAPageIsSilentWhereItCannotApply) {
    // Clears the notice, acts, and expects no new notice. It returns the revision so that the
    // caller can check that nothing was edited.
    const auto revisionAfter = [this](const std::function<void()>& act) {
        model.setNotice(std::nullopt);
        act();
        EXPECT_EQ(model.notice(), std::nullopt);
        return model.project()->revision;
    };
    const std::uint64_t revision = model.project()->revision;
    EXPECT_EQ(revisionAfter([&] { model.correctTranscript(1, "No transcript yet"); }), revision);
    recognise();
    const std::uint64_t recognised = model.project()->revision;
    EXPECT_EQ(revisionAfter([&] { model.correctTranscript(9, "No such page"); }), recognised);
    // While the agent has control, a correction by hand is ignored, even though page 1 exists and
    // has a transcript.
    model.setAgentControlEnabled(true);
    EXPECT_EQ(revisionAfter([&] { model.correctTranscript(1, "Agent control"); }), recognised);
    model.setAgentControlEnabled(false);
    EXPECT_EQ(model.error(), std::nullopt);
}

TEST_F(DocumentRecognition, CorrectingAPageWorksWithRepairBarriers) {
    recognise();
    LocalProject barred = *model.project();
    PDFInspection inspection = *barred.inspection;
    // A barrier in the inspection turns canEdit() off, which the assertion below confirms before
    // the two kinds of correction are compared.
    inspection.repairBarriers = {"The PDF is encrypted."};
    barred.inspection = inspection;
    model.update(barred);
    settle();
    ASSERT_FALSE(model.canEdit());
    // A page correction does not depend on canEdit().
    model.correctTranscript(1, "Still corrected");
    EXPECT_EQ(model.project()->transcript->pages[0].text, "Still corrected");

    OCRLine edited = model.project()->transcript->pages[1].lines->at(0);
    edited.text = "Not while barred";
    // A line correction does, so the held line keeps its first text.
    model.correctOCRLine(2, edited);
    EXPECT_EQ(model.project()->transcript->pages[1].lines->at(0).text, "Scanned line one");
}

TEST_F(DocumentRecognition, CorrectingALineRebuildsItsPageText) {
    recognise();
    const std::uint64_t revision = model.project()->revision;
    // Starts from the held line, because the page has to recognise the edited one as its own
    // although text and confidence change.
    OCRLine edited = model.project()->transcript->pages[1].lines->at(1);
    edited.text = "line two, reviewed";
    edited.reviewed = true;
    edited.confidence = 1;
    model.correctOCRLine(2, edited);
    const TranscriptPage& page = model.project()->transcript->pages[1];
    // The page text is joined again from all its lines, so the untouched first line is still
    // there.
    EXPECT_EQ(page.text, "Scanned line one\nline two, reviewed");
    EXPECT_EQ(page.lines->at(1), edited);
    EXPECT_EQ(model.project()->revision, revision + 1);
    // Unlike a page correction, a line correction succeeds without a notice.
    EXPECT_EQ(model.notice(), std::nullopt);

    const std::string before = encoded(*model.project());
    // This line has the same box as those on the page and is still not taken for one of them, so
    // the box is not what identifies a line.
    model.correctOCRLine(2, line("A line the page does not hold"));
    model.correctOCRLine(1, edited); // a page without lines
    // The transcript ends at page 3. Like the two calls above, this one changes nothing.
    model.correctOCRLine(7, edited);
    EXPECT_EQ(encoded(*model.project()), before);
}

TEST_F(DocumentRecognition, ALineCorrectionWithANumberThatIsNotFiniteIsRefused) {
    recognise();
    const std::string before = encoded(*model.project());
    const OCRLine held = model.project()->transcript->pages[1].lines->at(0);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // Each mutation spoils a single field, so every field has to be checked on its own. Between
    // them they cover NaN and both infinities, and confidence is a float where the box values are
    // set from doubles.
    const std::pair<const char*, std::function<void(OCRLine&)>> mutations[] = {
        {"x", [&](OCRLine& l) { l.x = nan; }},
        {"y", [&](OCRLine& l) { l.y = -infinity; }},
        {"width", [&](OCRLine& l) { l.width = infinity; }},
        {"height", [&](OCRLine& l) { l.height = nan; }},
        {"confidence", [](OCRLine& l) { l.confidence = std::numeric_limits<float>::infinity(); }},
    };
    for (const auto& [name, mutate] : mutations) {
        OCRLine edited = held;
        // The valid new text would show in the project if the rest of a refused line were still
        // applied.
        edited.text = "Corrected";
        mutate(edited);
        // Cleared so that each row must raise the message itself and cannot pass on the one
        // before.
        model.setError(std::nullopt);
        model.correctOCRLine(2, edited);
        EXPECT_EQ(model.error(), "The recognised line's box and confidence must be finite numbers.")
            << name;
        EXPECT_EQ(encoded(*model.project()), before) << name;
    }
}

} // namespace
} // namespace pelorin::test
