// Review records, sign-offs and the statement draft recorded against the checked output.

#include "core/base/Hashing.h"
#include "tests/evidence/EvidenceFixture.h"
#include "tests/model_document/ModelFixture.h"
#include "tests/model_document/ModelProjects.h"
#include "tests/support/Sentence.h"

namespace pelorin::test {
namespace {

// Checks how review results, sign-offs and statement drafts are recorded against one checked PDF.
// openChecked() stores a project whose output bytes and evidence share one SHA-256, opens it and
// clears what opening left behind. A test then notes the revision, acts, and calls
// expectOneChange() or expectUnchanged(), which settle the queued work and compare the revision
// and the saves. Outputs are hashed on the executor, so a test that swaps the output must settle
// before it records. Two parameterised suites follow how readerTesting and humanReview are derived
// from the results.
constexpr const char* checkedOutput = "%PDF-1.7 checked output";
constexpr const char* historyFull = "This report has reached its review-history limit.";
constexpr const char* validateFirst = "Validate the output before signing off.";
constexpr const char* gateClosed =
    "Sign-off follows a machine pass and a recorded result for every review item, with no "
    "failures.";

// The open project has a checked output whose machine side passed; `prepare` adds stored
// records before it is opened.
class DocumentReviews : public ModelFixture {
protected:
    template <class Prepare> void openChecked(Prepare prepare) {
        LocalProject project = currentProject();
        // The hash is taken from the real bytes, because the model hashes the candidate itself and
        // accepts records only when the result matches the evidence.
        const std::string hash = sha256(byteView(std::string(checkedOutput)));
        ValidationEvidence evidence = cleanEvidence();
        evidence.outputSHA256 = hash;
        // The inspection carries its own copy of the hash, which has to name the same output as
        // the evidence.
        editInspection(evidence, [&](PDFInspection& inspection) { inspection.sha256 = hash; });
        for (ReviewRecord& record : evidence.reviews)
            record.outputSHA256 = hash;
        prepare(evidence);
        // Repeated because `prepare` may have added records, and those must be bound to this
        // output as well.
        for (ReviewRecord& record : evidence.reviews)
            record.outputSHA256 = hash;
        project.candidate = SharedBytes(byteView(std::string(checkedOutput)));
        project.evidence = std::move(evidence);
        openStored(project);
        // expectOneChange() requires that no notice stands and that exactly one save was made, so
        // anything left from opening would fail it.
        model.setNotice(std::nullopt);
        store.saves.clear();
        // Moves the present away from the time of opening, so a modification time equal to
        // clock.now() points to a change made afterwards.
        clock.advance(60);
    }
    void openChecked() {
        openChecked([](ValidationEvidence&) {});
    }

    // Reviewer, method and notes are fixed and acceptable, so whether a record is taken depends on
    // the criterion, the status and the state of the model.
    void record(const std::string& criterion, const std::string& status) {
        model.recordReview(criterion, status, "Ada", "Screen reader", "Read every page aloud.");
    }

    // Stored output bytes that no longer match the evidence's hash.
    void replaceCandidate() {
        // Only the bytes change; the evidence stays and still names the old hash. The update
        // queues work of its own, so callers settle and clear the saves before they measure
        // anything.
        LocalProject changed = *model.project();
        changed.candidate = SharedBytes(byteView(std::string("%PDF-1.7 other bytes")));
        model.update(changed);
    }

    // Needs an open project with evidence, since neither is checked before it is dereferenced.
    const ValidationEvidence& evidence() const { return *model.project()->evidence; }

    // The project was neither published anew nor saved.
    void expectUnchanged(std::uint64_t revision) {
        // A wrongly queued save reaches the store only when the executor runs, so the check has to
        // drain it first.
        settle();
        EXPECT_EQ(model.project()->revision, revision);
        EXPECT_TRUE(store.saves.empty());
    }
    // The project changed once: one more revision, modified now, and that state saved.
    void expectOneChange(std::uint64_t revision) {
        settle();
        EXPECT_EQ(model.project()->revision, revision + 1);
        EXPECT_EQ(model.project()->modifiedAt, clock.now());
        // Guards the back() below, which is undefined on an empty list. A failed ASSERT leaves
        // only this helper, and the calling test carries on.
        ASSERT_EQ(store.saves.size(), 1u);
        // Comparing the encoded forms covers the whole project, so a save taken from an earlier
        // state would show even where the revision is not looked at.
        EXPECT_EQ(encoded(store.saves.back()), encoded(*model.project()));
        EXPECT_TRUE(model.saved());
        EXPECT_EQ(model.notice(), std::nullopt);
    }
};

TEST_F(DocumentReviews, RecordsAResultForTheCheckedOutput) {
    openChecked();
    const std::uint64_t revision = model.project()->revision;
    record("AT-PRIMARY", "pass");
    expectOneChange(revision);
    ASSERT_EQ(evidence().reviews.size(), 1u);
    const ReviewRecord& added = evidence().reviews.front();
    EXPECT_EQ(added.criterionID, "AT-PRIMARY");
    EXPECT_EQ(added.outputSHA256, evidence().outputSHA256);
    EXPECT_EQ(added.notes, "Read every page aloud.");
    EXPECT_EQ(added.recordedAt, clock.now());
    EXPECT_EQ(model.error(), std::nullopt);
}

// Without a current checked output there is nothing to review, and nothing is said.
TEST_F(DocumentReviews, IsSilentWithoutACurrentOutput) {
    struct Case {
        const char* name;
        // Runs after openChecked(), so each row disturbs a freshly opened project.
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {"candidateReplaced", [this] { replaceCandidate(); }},
        {"noCandidate",
         [this] {
             LocalProject changed = *model.project();
             changed.candidate.reset();
             model.update(changed);
         }},
        {"agentControl", [this] { model.setAgentControlEnabled(true); }},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        openChecked();
        row.arrange();
        // Lets the executor hash the replaced output. Otherwise the record might be ignored merely
        // because the hash is still pending, which is a different rule from the one tested here.
        settle();
        store.saves.clear();
        const std::uint64_t revision = model.project()->revision;
        const std::size_t count = evidence().reviews.size();
        record("AT-PRIMARY", "pass");
        expectUnchanged(revision);
        EXPECT_EQ(evidence().reviews.size(), count);
        EXPECT_EQ(model.error(), std::nullopt);
        // The rows share one model, so agent control left on would carry over into whatever opens
        // next.
        model.setAgentControlEnabled(false);
    }
}

// A record never reads the output on the GUI thread: each new output is hashed once on the
// executor, and until then nothing is recorded against it.
TEST_F(DocumentReviews, AnOutputIsHashedOnceOffTheGuiThread) {
    openChecked();
    LocalProject copied = *model.project();
    // The same bytes in a new SharedBytes count as a new output, so the hash known for the old one
    // is not reused.
    copied.candidate = SharedBytes(byteView(std::string(checkedOutput)));
    model.update(copied);
    record("AT-PRIMARY", "pass");
    EXPECT_TRUE(evidence().reviews.empty()) << "recorded before the executor hashed the output";

    // Runs the hash and the save of the update. The record refused above is not made up for later,
    // which is why exactly one review exists at the end.
    settle();
    store.saves.clear();
    const std::uint64_t revision = model.project()->revision;
    record("AT-PRIMARY", "pass");
    EXPECT_EQ(executor.pending(), 1u) << "the save alone: the same output is not hashed again";
    expectOneChange(revision);
    EXPECT_EQ(evidence().reviews.size(), 1u);
}

TEST_F(DocumentReviews, HistoryLimitRefusesTheFiveThousandthAndLaterRecords) {
    for (const std::size_t stored : {std::size_t{4999}, std::size_t{5000}}) {
        SCOPED_TRACE(stored);
        // Both rows use the same model, and an error from an earlier row must not reach this row's
        // checks.
        model.setError(std::nullopt);
        openChecked([&](ValidationEvidence& evidence) {
            // resize() sets the total, so the list holds exactly `stored` records, each a copy of
            // one valid review.
            evidence.reviews.resize(stored, review(ReviewCatalog::criteria.front().id, "pass"));
        });
        const std::uint64_t revision = model.project()->revision;
        record("AT-PRIMARY", "pass");
        // The limit is compared with the number already stored, before the new record joins them:
        // a list below it takes one more, and a list that has reached it takes none.
        if (stored < DocumentModel::reviewHistoryLimit) {
            expectOneChange(revision);
            EXPECT_EQ(evidence().reviews.size(), stored + 1);
            EXPECT_EQ(model.error(), std::nullopt);
        } else {
            expectUnchanged(revision);
            EXPECT_EQ(evidence().reviews.size(), stored);
            EXPECT_EQ(model.error(), historyFull);
        }
    }
}

TEST_F(DocumentReviews, AnInvalidRecordIsReportedAndNothingChanges) {
    openChecked();
    const std::uint64_t revision = model.project()->revision;
    // A required reader check cannot be marked not applicable.
    record("AT-PRIMARY", "not-applicable");
    expectUnchanged(revision);
    EXPECT_TRUE(evidence().reviews.empty());
    EXPECT_EQ(model.error(),
              "Record a reviewer, test method and meaningful evidence or an applicability reason. "
              "Required PDF and reader checks cannot be marked not applicable.");
}

// `results` are recorded in the order given, and `readerTesting` is the value expected after the
// last of them.
struct ReaderCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> results;
    std::string readerTesting;
};

// Both checks need "pass" as their latest result. In primaryPassedThenFailed the first two results
// are enough for "recorded", but the third replaces the pass of AT-PRIMARY and the value returns
// to "required". In failedThenPassed the later pass of AT-SECONDARY outweighs its earlier failure.
const ReaderCase readerCases[] = {
    {"primaryOnly", {{"AT-PRIMARY", "pass"}}, "required"},
    {"bothPassed", {{"AT-PRIMARY", "pass"}, {"AT-SECONDARY", "pass"}}, "recorded"},
    {"primaryPassedThenFailed",
     {{"AT-PRIMARY", "pass"}, {"AT-SECONDARY", "pass"}, {"AT-PRIMARY", "fail"}},
     "required"},
    {"secondaryCannotTell", {{"AT-PRIMARY", "pass"}, {"AT-SECONDARY", "cannot-tell"}}, "required"},
    {"failedThenPassed",
     {{"AT-SECONDARY", "fail"}, {"AT-PRIMARY", "pass"}, {"AT-SECONDARY", "pass"}},
     "recorded"},
};

// WithParamInterface adds the parameter without a second ::testing::Test base, which the fixture
// already brings; TestWithParam would add one.
class ReaderTesting : public DocumentReviews, public ::testing::WithParamInterface<ReaderCase> {};

TEST_P(ReaderTesting, FollowsTheLastResultOfBothReaderChecks) {
    openChecked();
    // The results follow each other with no settle() between them, so the final value must take in
    // results whose saves are still queued.
    for (const auto& [criterion, status] : GetParam().results)
        record(criterion, status);
    settle();
    EXPECT_EQ(evidence().readerTesting, GetParam().readerTesting);
}

// The row names become part of the test names, where GoogleTest does not accept spaces, so each is
// written as one word.
INSTANTIATE_TEST_SUITE_P(DocumentReviews, ReaderTesting, ::testing::ValuesIn(readerCases),
                         [](const auto& row) { return std::string(row.param.name); });

struct HumanReviewCase {
    const char* name;
    // The status stored for every criterion except the last before it is recorded, or nothing.
    std::optional<std::string> others;
    std::string recorded;
    std::string humanReview;
};

// In firstResult a single item has a result and the rest still wait, so one pass is not enough. In
// lastItemPassed every other item has passed already, and the recorded pass brings the outstanding
// count to 0.
const HumanReviewCase humanReviewCases[] = {
    {"firstResult", std::nullopt, "pass", "required"},
    {"lastItemPassed", "pass", "pass", "recorded"},
    {"lastItemFailed", "pass", "fail", "required"},
    // A failed item stays outstanding until a later result completes it.
    {"othersFailedLastPassed", "fail", "pass", "required"},
    {"lastItemCannotTell", "pass", "cannot-tell", "required"},
};

class HumanReview : public DocumentReviews,
                    public ::testing::WithParamInterface<HumanReviewCase> {};

TEST_P(HumanReview, IsRecordedExactlyWhenNoItemIsOutstanding) {
    const HumanReviewCase& row = GetParam();
    // Every other criterion gets its stored status before opening, so recording this one is the
    // step that can complete the set.
    const ReviewCriterion& last = ReviewCatalog::criteria.back();
    openChecked([&](ValidationEvidence& evidence) {
        if (!row.others)
            return;
        for (const ReviewCriterion& criterion : ReviewCatalog::criteria) {
            if (criterion.id != last.id)
                evidence.reviews.push_back(review(criterion.id, *row.others));
        }
    });
    record(std::string(last.id), row.recorded);
    settle();
    // A refused record would leave humanReview as it was, and a row expecting "required" could
    // then pass for the wrong reason.
    ASSERT_EQ(model.error(), std::nullopt);
    EXPECT_EQ(evidence().humanReview, row.humanReview);
    // The stored word and the count of the gate have to agree in both directions.
    EXPECT_EQ(evidence().humanReview == "recorded", ReviewGate::of(evidence()).outstanding == 0);
}

INSTANTIATE_TEST_SUITE_P(DocumentReviews, HumanReview, ::testing::ValuesIn(humanReviewCases),
                         [](const auto& row) { return std::string(row.param.name); });

// Every review item passed, so the gate is ready for sign-off.
void passEverything(ValidationEvidence& evidence) {
    reviewAll(evidence, "pass");
}

TEST_F(DocumentReviews, SignOffIsAppendedToTheCheckedOutput) {
    openChecked(passEverything);
    ASSERT_FALSE(evidence().signOffs);
    const std::uint64_t revision = model.project()->revision;
    model.recordSignOff("  Ada Lovelace ", "Accessibility lead", "All items reviewed.");
    expectOneChange(revision);
    ASSERT_TRUE(evidence().signOffs);
    ASSERT_EQ(evidence().signOffs->size(), 1u);
    const ReviewerSignOff& signOff = evidence().signOffs->front();
    // The name was given with spaces around it and is stored without them.
    EXPECT_EQ(signOff.reviewer, "Ada Lovelace");
    EXPECT_EQ(signOff.outputSHA256, evidence().outputSHA256);
    EXPECT_EQ(signOff.statement, ReviewerSignOff::statementText);
    EXPECT_EQ(signOff.recordedAt, clock.now());
}

TEST_F(DocumentReviews, SignOffRefusalsLeaveTheProjectUnchanged) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* reviewer;
        const char* sentence;
    };
    // Each row starts from a gate that is ready and upsets one condition. In itemOutstanding a
    // recorded "fail" follows the stored "pass" of the same item, and the later result closes the
    // gate. The blank name consists of spaces, so it is empty once trimmed.
    const Case cases[] = {
        {"agentControl", [this] { model.setAgentControlEnabled(true); }, "Ada", validateFirst},
        {"candidateReplaced", [this] { replaceCandidate(); }, "Ada", validateFirst},
        {"itemOutstanding",
         [this] { record(std::string(ReviewCatalog::criteria.front().id), "fail"); }, "Ada",
         gateClosed},
        {"blankReviewer", [] {}, "   ",
         "Record the reviewer's name and role, up to 200 characters each."},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        openChecked(passEverything);
        row.arrange();
        settle();
        store.saves.clear();
        // Read after the arrangement has settled, because replacing the candidate or recording a
        // failure changes or saves the project itself.
        const std::uint64_t revision = model.project()->revision;
        // A refused sign-off is reported to the caller, so its sentence is taken from the call; a
        // refused review is read from model.error() instead.
        EXPECT_EQ(sentenceOf([&] { model.recordSignOff(row.reviewer, "Lead", ""); }), row.sentence);
        expectUnchanged(revision);
        EXPECT_FALSE(evidence().signOffs);
        model.setAgentControlEnabled(false);
    }
}

TEST_F(DocumentReviews, SavingTheSameStatementDraftTwiceChangesNothingTheSecondTime) {
    openChecked(passEverything);
    const AccessibilityStatementDraft draft =
        AccessibilityStatementDraft::create(evidence(), "report.pdf", clock);
    const std::uint64_t revision = model.project()->revision;
    model.saveStatementDraft(draft);
    expectOneChange(revision);
    EXPECT_EQ(model.project()->statementDraft, draft);
    const Date modified = model.project()->modifiedAt;
    store.saves.clear();
    // Time moves on so that a second save which wrongly touched the project would show in its
    // modification time.
    clock.advance(60);
    model.saveStatementDraft(draft);
    // The first save raised the revision by one, and that raised value is the baseline the
    // repeated save must keep.
    expectUnchanged(revision + 1);
    EXPECT_EQ(model.project()->modifiedAt, modified);
}

TEST_F(DocumentReviews, StatementDraftRefusals) {
    openChecked();
    AccessibilityStatementDraft tooLong =
        AccessibilityStatementDraft::create(evidence(), "report.pdf", clock);
    // One character above the limit, the shortest text that has to be refused.
    tooLong.scope.assign(AccessibilityStatementDraft::fieldLimit + 1, 'x');
    const std::uint64_t revision = model.project()->revision;
    EXPECT_EQ(sentenceOf([&] { model.saveStatementDraft(tooLong); }),
              "Each statement field can hold up to 20000 characters.");
    model.setAgentControlEnabled(true);
    // An empty draft has no field over the limit, so the sentence must be the one for agent
    // control.
    EXPECT_EQ(sentenceOf([&] { model.saveStatementDraft(AccessibilityStatementDraft{}); }),
              "The statement draft cannot be saved right now.");
    expectUnchanged(revision);
    EXPECT_FALSE(model.project()->statementDraft);
}

} // namespace
} // namespace pelorin::test
