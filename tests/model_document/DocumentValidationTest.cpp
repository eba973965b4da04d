// The validation flow: the PDF/A warning, the run, and what it keeps of human work.

#include "core/agent/AgentFailure.h"
#include "core/base/CancellationError.h"
#include "tests/evidence/EvidenceFixture.h"
#include "tests/model_document/ModelFixture.h"
#include "tests/model_document/ModelProjects.h"

namespace pelorin::test {
namespace {

constexpr const char* firstOutput = "%PDF-1.7 first output";
constexpr const char* completeNotice =
    "Validation is attached to this exact PDF. Human review and reader testing remain required.";
constexpr const char* incompleteNotice = "The candidate was saved, but independent validation "
                                         "did not complete. See the report before using it.";

class DocumentValidation : public ModelFixture {
protected:
    // Opens a project with an optional PDF/A claim and, if edited, a draft that is not empty; the
    // warning needs both. The saves are cleared after opening, so later counts cover just what the
    // test does.
    void open(std::optional<PDFAClaim> claim = std::nullopt, bool edited = false) {
        LocalProject project = currentProject();
        PDFInspection inspection = *project.inspection;
        inspection.pdfaClaim = std::move(claim);
        project.inspection = std::move(inspection);
        if (edited)
            retitle(project, "Edited");
        openStored(project);
        store.saves.clear();
        // Must follow openStored(), because the evidence is made for the project the model has
        // open.
        engineReturns(firstOutput);
    }

    static void retitle(LocalProject& project, const std::string& title) {
        PDFEdits draft = project.edits;
        draft.title = title;
        project.change(draft);
    }

    // The next validation pass writes `output`, with a complete or failed validator run.
    void engineReturns(const std::string& output, bool complete = true) {
        ValidationEvidence evidence = evidenceFor(*model.project(), output);
        // When complete is false the status set by evidenceFor() stays, and the model treats that
        // as a run that did not finish.
        if (complete)
            evidence.executionStatus = std::string(ValidationEvidence::executionComplete);
        engine.prepared.emplace(SharedBytes(byteView(output)), std::move(evidence));
    }

    static PDFAClaim claim() {
        PDFAClaim made;
        made.part = 2;
        made.conformance = "b";
        made.flavour = "2b";
        made.label = "PDF/A-2B";
        made.supported = true;
        return made;
    }
};

// With no claim and an empty draft, validate() starts at once. The whole result is one new
// revision and one save, and the checked output is then on display.
TEST_F(DocumentValidation, ValidatesADraftWithoutAClaim) {
    open();
    const std::uint64_t revision = model.project()->revision;
    model.validate();
    EXPECT_TRUE(model.busy());
    EXPECT_EQ(model.stage(), "Validating this PDF locally…");
    settle();
    EXPECT_FALSE(model.busy());
    EXPECT_EQ(model.stage(), "");
    EXPECT_EQ(model.project()->candidate, SharedBytes(byteView(std::string(firstOutput))));
    EXPECT_EQ(model.project()->revision, revision + 1);
    EXPECT_TRUE(model.showCandidate());
    EXPECT_TRUE(model.saved());
    EXPECT_EQ(model.notice(), completeNotice);
    // A single save holds the final state, so candidate, evidence and revision reach the store
    // together.
    ASSERT_EQ(store.saves.size(), 1u);
    EXPECT_EQ(encoded(store.saves.back()), encoded(*model.project()));
}

// The acceptance belongs to the draft and not to the revision. The first run raises the revision
// but leaves the draft as it was, so the second validate() goes straight to the engine; a new
// title changes the draft and brings the warning back.
TEST_F(DocumentValidation, PDFAWarningIsBoundToTheAcceptedDraft) {
    open(claim(), true);
    model.validate();
    ASSERT_TRUE(model.pdfaWarning());
    EXPECT_EQ(model.pdfaWarning()->label, "PDF/A-2B");
    EXPECT_FALSE(model.pdfaWarning()->risks.empty());
    // The warning is raised before any work starts, so the model stays idle and the engine is not
    // called while the question is open.
    EXPECT_FALSE(model.busy());
    EXPECT_EQ(engine.calls, 0);

    model.continueAfterPDFAWarning();
    EXPECT_EQ(model.pdfaWarning(), std::nullopt);
    EXPECT_EQ(model.stage(), "Writing repairs and validating the new PDF…");
    settle();
    EXPECT_EQ(engine.calls, 1);

    model.validate();
    EXPECT_EQ(model.pdfaWarning(), std::nullopt) << "the same draft was accepted";
    settle();
    EXPECT_EQ(engine.calls, 2);

    LocalProject changed = *model.project();
    retitle(changed, "Edited again");
    model.update(changed);
    model.validate();
    EXPECT_TRUE(model.pdfaWarning()) << "a changed draft warns again";
    EXPECT_FALSE(model.busy());
    settle();
}

// Clearing the warning counts as a refusal, not as consent. The next validate() asks again, and
// the engine is not called at all.
TEST_F(DocumentValidation, CancellingTheWarningKeepsTheAcknowledgement) {
    open(claim(), true);
    model.validate();
    model.setPdfaWarning(std::nullopt);
    EXPECT_FALSE(model.busy());
    model.validate();
    EXPECT_TRUE(model.pdfaWarning()) << "nothing was accepted";
    settle();
    EXPECT_EQ(engine.calls, 0);
}

// The claim alone does not cause a warning. An empty draft changes nothing in the document, so the
// stage text is the one for a plain validation.
TEST_F(DocumentValidation, AClaimWithAnEmptyDraftValidatesAtOnce) {
    open(claim());
    model.validate();
    EXPECT_EQ(model.pdfaWarning(), std::nullopt);
    EXPECT_EQ(model.stage(), "Validating this PDF locally…");
    settle();
}

// Five starts are made: two with no project, one that runs, and two while that one is busy. The
// two refused starts that carry a completion hear the refusal, the other two are dropped silently,
// and none of them sets the model's error.
TEST_F(DocumentValidation, IsUnavailableWhileBusyOrWithoutAProject) {
    std::vector<std::string> heard;
    const auto listen = [&](std::exception_ptr failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const AgentFailure& refused) {
            // Only a refusal of this type is recorded; another exception would leave the lambda
            // instead of being counted.
            heard.push_back(refused.code + ": " + refused.message);
        }
    };
    model.startValidation(listen);
    model.startValidation();
    open();
    model.startValidation();
    model.startValidation(listen);
    model.startValidation();
    settle();
    EXPECT_EQ(heard, std::vector<std::string>(2, "unavailable: Validation is unavailable."));
    EXPECT_EQ(engine.calls, 1);
    EXPECT_EQ(model.error(), std::nullopt);
}

// Reviews, reader testing and sign-offs speak about certain bytes. They move to the new evidence
// when the new output equals the reviewed candidate; otherwise the new evidence starts without
// them, with reader testing back at required.
TEST_F(DocumentValidation, CarriesHumanWorkOnlyToAByteIdenticalOutput) {
    for (const bool identical : {true, false}) {
        SCOPED_TRACE(identical);
        open();
        LocalProject reviewed = *model.project();
        validate(reviewed, firstOutput);
        reviewed.evidence->reviews.push_back(review("AT-PRIMARY", "pass"));
        reviewed.evidence->readerTesting = "recorded";
        reviewed.evidence->signOffs.emplace(1);
        model.update(reviewed);
        settle();
        // Set after open(), which prepares firstOutput by itself, so the second round really gets
        // different bytes.
        engineReturns(identical ? firstOutput : "%PDF-1.7 another output");
        model.validate();
        settle();
        const ValidationEvidence& evidence = *model.project()->evidence;
        EXPECT_EQ(evidence.reviews.size(), identical ? 1u : 0u);
        EXPECT_EQ(evidence.signOffs.has_value(), identical);
        EXPECT_EQ(evidence.readerTesting, identical ? "recorded" : "required");
    }
}

// An incomplete validator run is not treated as a failure: the evidence is attached in both rounds
// and the notice alone differs.
TEST_F(DocumentValidation, NoticeFollowsTheExecutionStatus) {
    for (const bool complete : {true, false}) {
        open();
        engineReturns(firstOutput, complete);
        model.validate();
        settle();
        EXPECT_EQ(model.notice(), complete ? completeNotice : incompleteNotice);
        EXPECT_TRUE(model.project()->evidence);
    }
}

TEST_F(DocumentValidation, FailuresGoToTheCompletionOrToError) {
    for (const bool withCompletion : {true, false}) {
        SCOPED_TRACE(withCompletion);
        // Both rounds use the same model, so an error left by one must not be read as the result
        // of the next.
        model.setError(std::nullopt);
        open();
        const std::string before = encoded(*model.project());
        engine.failure = "The engine stopped.";
        std::optional<std::string> heard;
        // Left empty in the second round, which stands for a caller without a completion; the
        // failure must then show up in error().
        DocumentModel::Completion completion;
        if (withCompletion)
            completion = [&](std::exception_ptr failure) {
                try {
                    std::rethrow_exception(failure);
                } catch (const std::exception& error) {
                    heard = error.what();
                }
            };
        model.startValidation(completion);
        settle();
        // Cleared before the next round opens a project, so that round begins with a working
        // engine.
        engine.failure.reset();
        EXPECT_EQ(heard.has_value(), withCompletion);
        EXPECT_EQ(model.error(), withCompletion
                                     ? std::nullopt
                                     : std::optional<std::string>("The engine stopped."));
        // Comparing the encodings covers the whole project, so a failed run may not leave even a
        // raised revision behind.
        EXPECT_EQ(encoded(*model.project()), before);
        EXPECT_FALSE(model.busy());
    }
}

// A cancelled run tells both sides: the completion receives the CancellationError and the user
// gets a notice. The model's error stays empty, because cancelling is not a failure.
TEST_F(DocumentValidation, CancellingEndsWithTheCancellationNotice) {
    open();
    bool cancelledHeard = false;
    model.startValidation([&](std::exception_ptr failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const CancellationError&) {
            cancelledHeard = true;
        }
    });
    // Called before settle(), while the validation is still waiting to run.
    model.cancel();
    settle();
    EXPECT_TRUE(cancelledHeard);
    EXPECT_EQ(model.notice(), "Operation cancelled. Your original and saved edits are intact.");
    EXPECT_FALSE(model.project()->candidate);
    EXPECT_EQ(model.error(), std::nullopt);
}

// The engine succeeds here and the save is what fails. The result is then not kept in memory
// either, so the open project does not get ahead of the store.
TEST_F(DocumentValidation, ASaveFailureLeavesTheProjectUnchanged) {
    open();
    const std::string before = encoded(*model.project());
    store.failures = {"The disk is full."};
    model.validate();
    settle();
    EXPECT_EQ(model.error(), "The disk is full.");
    EXPECT_EQ(encoded(*model.project()), before);
    EXPECT_TRUE(store.saves.empty());
}

// A rename made while the validation ran is kept with its result, in memory and on disk.
TEST_F(DocumentValidation, ChangesMadeDuringTheRunSurvive) {
    open();
    model.validate();
    model.renameOpenProject("Renamed");
    // Read after the rename, so the check below expects the validation to add one revision on top
    // of the renamed project, not on top of the one it started from.
    const std::uint64_t renamedRevision = model.project()->revision;
    settle();
    // The new name was given without an extension and the document keeps its own.
    EXPECT_EQ(model.project()->filename, "Renamed.pdf");
    EXPECT_TRUE(model.project()->candidate);
    EXPECT_EQ(model.project()->revision, renamedRevision + 1);
    ASSERT_FALSE(store.saves.empty());
    // The rename may have saved as well, so the last save is compared and not the number of saves.
    EXPECT_EQ(encoded(store.saves.back()), encoded(*model.project()));
}

} // namespace
} // namespace pelorin::test
