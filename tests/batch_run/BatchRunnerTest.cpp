/*
 * Runs BatchRunner over queues of small temporary files while doubles stand in for the engine, tag
 * proposals, contrast measurement, recognition and the store. The fixture builds the runner from
 * its own members, so a test sets those members first, calls run, then compares the returned
 * queue, the recorded writes and the saved projects. Hooks inside the doubles let a test change
 * state or cancel in the middle of a file. Call counters, the cancellation flag and the list of
 * saves are shared by the runs of one test, so a test that runs more than once resets what it
 * counts on.
 */
#include "Pelorin/model/batch/BatchRunner.h"
#include "core/model/PDFInspection.h"

#include "Pelorin/model/shell/BoundedFile.h"

#include "core/base/CancellationError.h"
#include "core/base/LocalError.h"
#include "core/model/DocumentLimits.h"
#include "model_document/ModelDoubles.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pelorin {
namespace {

using test::FakeEngine;
using test::FakeRecognition;
using test::FakeStore;

// The outcome when the evidence passes and no optional action has anything to add. Extra remarks
// go between its two halves, so the longer lines expected below start and end with the same words.
constexpr const char* machinePass = "Machine checks passed · human review required";

// Both parts matter: a machine result of "pass" and an execution status of complete. A test
// further down leaves out the machine result and sets another status, and its outcome line then
// reads "Saved with findings".
ValidationEvidence passingEvidence() {
    ValidationEvidence evidence;
    evidence.machine = MachineValidation{"pass", "PDF/UA-1", {}, "", ""};
    evidence.executionStatus = ValidationEvidence::executionComplete;
    return evidence;
}

// The base rule of these tests. It has an empty language and its options are off or unset, so a
// project run with it keeps empty edits; tests switch on single options in a copy.
LocalRepairRule checkOnly() {
    return LocalRepairRule::make("Check only", "", false, false, std::nullopt, std::nullopt,
                                 std::nullopt);
}

// A batch run over doubles: every file is read from a temporary folder, the engine hands back
// one inspection and one validation, and every write the run makes is recorded in order.
class BatchRunnerTest : public ::testing::Test {
protected:
    // Two pages match the two transcript pages the recognition tests supply, and "source" is
    // looked up again in the saved inspection. The engine hands back this one prepared result for
    // each file unless a test replaces it.
    BatchRunnerTest() {
        engine.inspection.pageCount = 2;
        engine.inspection.sha256 = "source";
        engine.prepared = std::pair{SharedBytes(byteView("%PDF-checked")), passingEvidence()};
    }

    // Writes a real file, since the runner reads through the real file system. A name used twice
    // in one test overwrites the earlier content, which lets loops reuse "a.pdf". The default text
    // is just a header, because the fake engine supplies the inspection.
    std::filesystem::path pdf(const std::string& name, const std::string& text = "%PDF-1.7") {
        std::ofstream(folder / name, std::ios::binary) << text;
        return folder / name;
    }

    BatchItem item(const std::filesystem::path& url) {
        BatchItem queued;
        queued.url = url;
        return queued;
    }

    // The lambdas and references reach into the fixture, so members changed between runs, or by a
    // hook during one, take effect without building other services. A new runner is made for each
    // call of run.
    BatchRunner runner() {
        return BatchRunner(BatchServices{
            .engine = engine,
            .proposeTags =
                [this](ByteView, CancellationFlag& cancellation) {
                    // The order of these steps counts. The hook runs before the flag is checked,
                    // so a cancel made by the hook surfaces as a cancellation and not as the
                    // LocalError for a missing proposal, which the runner treats as a remark on
                    // the outcome.
                    ++proposals;
                    if (duringProposal)
                        duringProposal();
                    cancellation.check();
                    if (!proposal)
                        throw LocalError("The engine could not propose tags for this PDF.");
                    return *proposal;
                },
            .measureContrast =
                [this](const SharedBytes&, const std::function<bool()>& cancelled) {
                    ++measurements;
                    if (duringContrast)
                        duringContrast();
                    // Asked after the hook and before the planned failure, so a cancel from the
                    // hook wins. Here cancellation arrives as a predicate, so the double has to
                    // throw the error itself.
                    if (cancelled())
                        throw CancellationError();
                    // The counter was raised above, so the first measurement sees 1 and fails
                    // while the next file's sees 2 and passes. A test with several runs must set
                    // the counter back to 0 to get the failure again.
                    if (contrastFailure && measurements == 1)
                        throw LocalError(*contrastFailure);
                    return ContrastReport{};
                },
            .recognition = recognition,
            .isScan = [this](const SharedBytes&) { return scan; },
            .store = store,
            .files = FileSystem::real(),
            .clock = clock,
        });
    }

    // The queue as the sheet holds it after applying every write of one run.
    // `watch` sees every item write as it is made.
    std::vector<BatchItem> run(std::vector<BatchItem> files, const LocalRepairRule& rule,
                               const std::function<void(const BatchRunWrite&)>& watch = {}) {
        // Holds the writes of the latest run alone, so the helpers that read it describe that run.
        writes.clear();
        // Item writes are applied to the local copy of the queue by index, then shown to the
        // watcher, then recorded. The write is moved into the list last because the watcher still
        // reads it.
        runner().run(files, rule, *cancellation, [&](BatchRunWrite write) {
            if (write.kind == BatchRunWrite::Kind::item) {
                files.at(write.index) = write.item;
                if (watch)
                    watch(write);
            }
            writes.push_back(std::move(write));
        });
        return files;
    }

    // A new flag (a cancelled one stays cancelled) and no counts or hooks left from before.
    void freshRun() {
        // The flag is replaced because it cannot be reset. The counters restart so that conditions
        // such as "the third engine call" mean the same in each run. Settings such as the
        // proposal, the scan answer and the inspection are left as the test made them.
        cancellation = std::make_unique<CancellationFlag>();
        engineCalls = measurements = proposals = recognition.calls = 0;
        engine.during = {};
        duringContrast = {};
        duringProposal = {};
        recognition.during = {};
        store.saves.clear();
    }

    // Shared check for a cancel that lands on the second of three files: the first keeps its saved
    // project, the second reads cancelled but not failed, and the third is unchanged. The watcher
    // is passed on to run, for a cancel triggered by a write.
    void expectCancelledAtTheSecondFile(const LocalRepairRule& rule,
                                        const std::function<void(const BatchRunWrite&)>& watch) {
        BatchItem later = item(pdf("c.pdf"));
        // An unusual status makes the comparison below meaningful: had the walk reached this file
        // and written to it, the item would no longer equal this copy.
        later.status = "Left by an earlier run";
        const auto after = run({item(pdf("a.pdf")), item(pdf("b.pdf")), later}, rule, watch);
        ASSERT_EQ(store.saves.size(), 1u);
        EXPECT_EQ(after[0].projectID, store.saves[0].id);
        EXPECT_EQ(after[1].status, BatchRunner::cancelledStatus);
        EXPECT_FALSE(after[1].projectID);
        EXPECT_FALSE(after[1].failed);
        EXPECT_EQ(after[2], later);
        EXPECT_EQ(writes.back().kind, BatchRunWrite::Kind::finished);
    }

    // The distinct statuses one file went through, in order. Writes that repeat the previous
    // status are folded into one, so a change to another field of the item does not show up as an
    // extra step.
    std::vector<std::string> statusesOf(std::size_t index) const {
        std::vector<std::string> seen;
        for (const auto& write : writes) {
            if (write.kind == BatchRunWrite::Kind::item && write.index == index &&
                (seen.empty() || seen.back() != write.item.status))
                seen.push_back(write.item.status);
        }
        return seen;
    }

    std::vector<std::string> stages() const {
        std::vector<std::string> seen;
        for (const auto& write : writes) {
            if (write.kind == BatchRunWrite::Kind::stage)
                seen.push_back(write.text);
        }
        return seen;
    }

    test::TemporaryFolder folder;
    FakeEngine engine;
    FakeRecognition recognition;
    FakeStore store;
    TestClock clock{Date(1000)};
    // Held by pointer so that freshRun can swap in a new flag; run dereferences it at the moment
    // it starts.
    std::unique_ptr<CancellationFlag> cancellation = std::make_unique<CancellationFlag>();
    // Empty means that the proposal step throws its LocalError.
    std::optional<TaggingProposal> proposal;
    std::function<void()> duringProposal;
    std::function<void()> duringContrast;
    // Raised by the engine hook of the cancellation test, not by the engine double, which has a
    // counter of its own.
    int engineCalls = 0;
    std::optional<std::string> contrastFailure; // fails the first measurement only
    bool scan = false;
    int proposals = 0;
    int measurements = 0;
    std::vector<BatchRunWrite> writes;
};

// With no file to walk there is not even a stage line, yet the finished write must still come,
// since it is the sign that a run is over.
TEST_F(BatchRunnerTest, AnEmptyQueueOnlyFinishes) {
    run({}, checkOnly());
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].kind, BatchRunWrite::Kind::finished);
}

TEST_F(BatchRunnerTest, CheckOnlySavesAnUnchangedProjectWithItsOutcome) {
    const auto url = pdf("Annual report.pdf");
    const auto after = run({item(url)}, checkOnly());

    ASSERT_EQ(store.saves.size(), 1u);
    const LocalProject& saved = store.saves[0];
    EXPECT_EQ(saved.filename, "Annual report.pdf");
    EXPECT_EQ(textView(saved.original.view()), "%PDF-1.7");
    EXPECT_EQ(saved.inspection->sha256, "source");
    // Unchanged means empty edits, an empty undo list and revision 1. The checked candidate and
    // its evidence are stored beside the original bytes, which stay as they were read.
    EXPECT_EQ(saved.edits, PDFEdits{});
    EXPECT_TRUE(saved.undo.empty());
    EXPECT_EQ(saved.revision, 1u);
    EXPECT_EQ(textView(saved.candidate->view()), "%PDF-checked");
    EXPECT_EQ(saved.evidence->executionStatus, ValidationEvidence::executionComplete);
    EXPECT_FALSE(saved.transcript);
    EXPECT_FALSE(saved.taggingNotes);

    EXPECT_EQ(after[0].projectID, saved.id);
    EXPECT_FALSE(after[0].failed);
    EXPECT_EQ(statusesOf(0), (std::vector<std::string>{"Ready", "Inspecting locally…",
                                                       "Validating locally…", machinePass}));
    EXPECT_EQ(stages(), std::vector<std::string>{"Batch file 1 of 1"});
    EXPECT_EQ(writes.back().kind, BatchRunWrite::Kind::finished);
}

// Each optional action on its own: what the project keeps and what its outcome line says.
TEST_F(BatchRunnerTest, OptionalActionsShapeTheProjectAndTheOutcome) {
    // One proposed item with a note under the same id gives the "1 tag proposed" wording, and
    // makes both the structure and the notes appear in the saved project.
    StructureItem paragraph;
    paragraph.id = "p1";
    TaggingProposal proposed;
    proposed.items = {paragraph};
    proposed.notes["p1"] = TaggingNote{};

    // Statuses leave out the initial "Ready". An edit raises the revision from 1 to 2 and leaves
    // one undo step; a transcript is not an edit, so the scan case stays at revision 1.
    struct Case {
        std::string name;
        LocalRepairRule rule;
        std::optional<std::string> authoringReason;
        bool scan;
        std::optional<TaggingProposal> proposal;
        std::vector<std::string> statuses;
        std::uint64_t revision;
        bool structure;
        bool transcript;
    };
    auto with = [](auto change) {
        LocalRepairRule rule = checkOnly();
        change(rule);
        return rule;
    };
    const auto contrast = with([](LocalRepairRule& r) { r.fixContrast = true; });
    const auto tags = with([](LocalRepairRule& r) { r.proposeTags = true; });
    const auto scans = with([](LocalRepairRule& r) { r.recognizeScans = true; });
    const auto language = with([](LocalRepairRule& r) { r.language = "en-GB"; });
    const std::vector<std::string> plain{"Inspecting locally…", "Validating locally…", machinePass};
    // Tags are proposed only where the authoring reason is present and empty. A missing reason or
    // one with text skips the step without a remark, although a proposal is ready in both cases. A
    // proposal that fails is different: the file is still saved, and the outcome line says so.
    const std::vector<Case> cases{
        {"contrast without failing lines",
         contrast,
         "",
         false,
         std::nullopt,
         {"Inspecting locally…", "Measuring contrast locally…", "Validating locally…", machinePass},
         1,
         false,
         false},
        {"tags proposed",
         tags,
         "",
         false,
         proposed,
         {"Inspecting locally…", "Proposing tags locally…", "Validating locally…",
          "Machine checks passed · 1 tag proposed as a draft, not reviewed · human review "
          "required"},
         2,
         true,
         false},
        {"tag proposal fails",
         tags,
         "",
         false,
         std::nullopt,
         {"Inspecting locally…", "Proposing tags locally…", "Validating locally…",
          "Machine checks passed · no tags could be proposed · human review required"},
         1,
         false,
         false},
        {"no authoring reason", tags, std::nullopt, false, proposed, plain, 1, false, false},
        {"content closed to authoring", tags, "Marked content is damaged.", false, proposed, plain,
         1, false, false},
        {"a scan",
         scans,
         "",
         true,
         std::nullopt,
         {"Inspecting locally…", "Recognizing page 1 of 2 on this computer…",
          "Recognizing page 2 of 2 on this computer…", "Validating locally…",
          "Machine checks passed · OCR draft with 1 line to review, no text layer written · "
          "human review required"},
         1,
         false,
         true},
        {"not a scan", scans, "", false, std::nullopt, plain, 1, false, false},
        {"a language", language, "", false, std::nullopt, plain, 2, false, false},
    };
    // Page 1 carries one recognized line and page 2 none, which gives "1 line to review". The
    // pages are set once, as they matter only to the case that is a scan with recognition on.
    recognition.pages = {
        TranscriptPage::make(1, "Total", "ocr", 0.9f, std::vector<OCRLine>{OCRLine{}}),
        TranscriptPage::make(2, "", "ocr", std::nullopt, std::nullopt)};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine.inspection.authoringReason = c.authoringReason;
        proposal = c.proposal;
        scan = c.scan;
        store.saves.clear();
        run({item(pdf("a.pdf"))}, c.rule);
        ASSERT_EQ(store.saves.size(), 1u);
        const LocalProject& saved = store.saves[0];
        auto statuses = statusesOf(0);
        statuses.erase(statuses.begin()); // "Ready"
        EXPECT_EQ(statuses, c.statuses);
        EXPECT_EQ(saved.revision, c.revision);
        // Holds in each row: revision 1 goes with no undo step, revision 2 with one.
        EXPECT_EQ(saved.undo.size(), c.revision - 1);
        EXPECT_EQ(saved.edits.structure.has_value(), c.structure);
        EXPECT_EQ(saved.taggingNotes.has_value(), c.structure);
        EXPECT_EQ(saved.transcript.has_value(), c.transcript);
        EXPECT_FALSE(saved.edits.colors);
    }
    EXPECT_FALSE(recognition.forcedOCR);
}

// A file that cannot be finished is marked failed with its sentence; the walk goes on.
TEST_F(BatchRunnerTest, PerFileFailuresContinueWithTheNextFile) {
    const std::string refusal = "Choose a regular PDF, up to 250 MB and 1,000 pages.";
    EXPECT_EQ(BatchRunner::refusal(), refusal);

    const auto tooLarge = folder / "large.pdf";
    pdf("large.pdf");
    // Grows the file to one byte past the limit without writing the content out. The limit is 250
    // × 1,048,576 = 262,144,000 bytes, so this file has 262,144,001.
    std::filesystem::resize_file(tooLarge, DocumentLimits::maximumBytes + 1);
    const auto fifo = folder / "pipe.pdf";
    // Opening a FIFO for reading normally waits for a writer, and none exists here. The refusal
    // has to come without that wait, or the test would hang.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directory(folder / "folder.pdf");

    struct Case {
        std::string name;
        std::filesystem::path url;
        std::function<void(LocalRepairRule&)> rule;
        std::string status;
    };
    // The first three are refused for their kind or size, and the missing file gets the sentence
    // for unreadable files. The last two get as far as the rule and the measurement, and fail
    // there with the sentence of that step.
    const std::vector<Case> cases{
        {"a folder", folder / "folder.pdf", {}, refusal},
        {"262,144,001 bytes", tooLarge, {}, refusal},
        {"a FIFO", fifo, {}, refusal},
        {"a missing file", folder / "gone.pdf", {}, unreadableSentence},
        {"a rule error", pdf("untitled.pdf"),
         [](LocalRepairRule& r) { r.displayExistingTitle = true; },
         "This PDF needs a meaningful title before the display-title rule can be applied."},
        {"contrast measurement", pdf("c.pdf"), [](LocalRepairRule& r) { r.fixContrast = true; },
         "A page could not be rendered for contrast checking."},
    };
    contrastFailure = "A page could not be rendered for contrast checking.";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LocalRepairRule rule = checkOnly();
        if (c.rule)
            c.rule(rule);
        store.saves.clear();
        // Only the first file of each pair lacks a title, so a rule error stays with it.
        engine.inspection.title = "";
        engine.calls = 0;
        measurements = 0;
        // In the rule error case the first file uses one engine call, its inspection, and then
        // fails for want of a title. Call 2 is therefore the inspection of next.pdf, which gets a
        // title and passes under the same rule.
        engine.during = [&] {
            if (engine.calls == 2)
                engine.inspection.title = "Annual report";
        };
        const auto after = run({item(c.url), item(pdf("next.pdf"))}, rule);
        EXPECT_EQ(after[0].status, c.status);
        EXPECT_TRUE(after[0].failed);
        EXPECT_FALSE(after[0].projectID);
        EXPECT_EQ(after[1].status, machinePass);
        ASSERT_EQ(store.saves.size(), 1u);
        EXPECT_EQ(after[1].projectID, store.saves[0].id);
    }

    // One failure is queued, so the first save fails and the second goes through. The first file
    // is then failed without a project id, even though its validation had finished.
    store.failures = {"The project could not be saved. The open document is unchanged."};
    const auto after = run({item(pdf("a.pdf")), item(pdf("b.pdf"))}, checkOnly());
    EXPECT_EQ(after[0].status, "The project could not be saved. The open document is unchanged.");
    EXPECT_TRUE(after[0].failed);
    EXPECT_FALSE(after[0].projectID);
    EXPECT_TRUE(after[1].projectID);
}

// The limit is inclusive: 262,144,000 bytes are accepted, while the test above refuses one byte
// more.
TEST_F(BatchRunnerTest, AFileOfExactlyTheLimitIsProcessed) {
    const auto url = pdf("limit.pdf");
    std::filesystem::resize_file(url, DocumentLimits::maximumBytes);
    const auto after = run({item(url)}, checkOnly());
    EXPECT_EQ(after[0].status, machinePass);
}

TEST_F(BatchRunnerTest, AValidatorThatCannotFinishStillSaves) {
    // There is no machine result at all here. That counts as a finding to report, not as a failed
    // file, so the project is saved.
    ValidationEvidence unfinished;
    unfinished.executionStatus = "timed-out";
    engine.prepared = std::pair{SharedBytes(byteView("%PDF-checked")), unfinished};
    const auto after = run({item(pdf("a.pdf"))}, checkOnly());
    EXPECT_EQ(after[0].status, "Saved with findings · human review required");
    EXPECT_EQ(store.saves.size(), 1u);
}

// A cancellation at any wait ends the walk: the current file reads cancelled with no project,
// files before it keep theirs, files after it are untouched, and the run finishes cleanly.
TEST_F(BatchRunnerTest, CancellationAtEveryWaitSavesNothingFurther) {
    // The steps must all be reached for their hooks to fire: the empty authoring reason opens the
    // tag proposal and the scan answer opens recognition. No proposal is set, so that step fails
    // for the first file, which is saved all the same.
    LocalRepairRule everything = checkOnly();
    everything.fixContrast = true;
    everything.proposeTags = true;
    everything.recognizeScans = true;
    engine.inspection.authoringReason = "";
    scan = true;
    recognition.pages = {TranscriptPage::make(1, "", "ocr", std::nullopt, std::nullopt),
                         TranscriptPage::make(2, "", "ocr", std::nullopt, std::nullopt)};

    // The engine is called twice a file (inspection, validation); the other waits once.
    struct Case {
        std::string name;
        std::function<bool()>
            cancelsNow; // asked at every wait; true cancels during the second file
    };
    // Engine calls 1 and 2 belong to the first file, 3 is the second file's inspection and 4 its
    // validation. The other steps are counted once a file, so 2 means the second file.
    const std::vector<Case> cases{
        {"inspection", [&] { return engineCalls == 3; }},
        {"contrast", [&] { return measurements == 2; }},
        {"tag proposal", [&] { return proposals == 2; }},
        {"recognition", [&] { return recognition.calls == 2; }},
        {"validation", [&] { return engineCalls == 4; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshRun();
        const auto cancelIf = [&] {
            if (c.cancelsNow())
                cancellation->cancel();
        };
        // The call is counted before the condition is asked, so the inspection of the second file
        // already sees 3. These hooks refer to variables of this loop pass and must be dropped
        // before a later run, which freshRun does.
        engine.during = [&] {
            ++engineCalls;
            cancelIf();
        };
        duringContrast = cancelIf;
        duringProposal = cancelIf;
        recognition.during = [&](int) { cancelIf(); };
        expectCancelledAtTheSecondFile(everything, {});
    }

    SCOPED_TRACE("between files");
    freshRun();
    // A project id first appears in the write that reports the first file as saved. Cancelling at
    // that point shows that the next file is marked cancelled even though no step of its own was
    // interrupted.
    expectCancelledAtTheSecondFile(everything, [&](const BatchRunWrite& write) {
        if (write.item.projectID)
            cancellation->cancel();
    });
}

TEST_F(BatchRunnerTest, ARerunSkipsFinishedFilesAndRetriesFailedOnes) {
    // What makes a file finished is its project id, not its status text. The failed one has none,
    // so it is taken up again and its failed mark is cleared.
    BatchItem finished = item(pdf("done.pdf"));
    finished.projectID = Uuid::random();
    finished.status = machinePass;
    BatchItem failed = item(pdf("retry.pdf"));
    failed.failed = true;
    failed.status = "The project could not be saved.";

    const auto after = run({finished, failed}, checkOnly());
    EXPECT_EQ(after[0], finished);
    EXPECT_EQ(after[1].status, machinePass);
    EXPECT_FALSE(after[1].failed);
    EXPECT_EQ(store.saves.size(), 1u);
    // The skipped file leaves no write and its position still counts in the stage line.
    EXPECT_EQ(stages(), std::vector<std::string>{"Batch file 2 of 2"});
    for (const auto& write : writes)
        EXPECT_NE(write.index == 0 && write.kind == BatchRunWrite::Kind::item, true);
}

} // namespace
} // namespace pelorin
