// The review checklist: its summary, the criteria search, and the record editor's typed values
// as the selection moves between criteria.

#include "Pelorin/model/review/ReviewWorkspaceModel.h"

#include "core/evidence/ReviewCatalog.h"
#include "tests/review_workspace/ReviewFixture.h"

#include <algorithm>

namespace pelorin::test {
namespace {

// Runs the model against the fake host. Where a test selects nothing itself, the first catalogue
// criterion, optionalCriterion, is the selected one after start().
class ReviewWorkspaceModelTest : public ::testing::Test {
protected:
    FakeReviewHost host;
    ReviewWorkspaceModel model{host, "en_US"};

    // The project must be in place before the model starts. Tests that loop over cases call this
    // again on the same model.
    void start(LocalProject project = reviewedProject()) {
        host.open = std::move(project);
        model.start();
    }
    // Copies the ids in list order, so that a test can search and count them as plain strings.
    std::vector<std::string> visibleIDs() const {
        std::vector<std::string> ids;
        for (const ReviewCriterion* criterion : model.visibleCriteria())
            ids.emplace_back(criterion->id);
        return ids;
    }
    // Types a result that the record rule accepts.
    void typeValid(const std::string& status = "pass") {
        // Fills the editor for the selected criterion only. "pass" is open to required criteria as
        // well, and the notes are well over the nine characters that the rule refuses.
        model.setStatus(status);
        model.setReviewer("Ada");
        model.setMethod("Screen reader 2024.4");
        model.setNotes("Every figure has a fitting description.");
    }
    // Needs a project with evidence, as both are read without a check.
    std::size_t reviewCount() const { return host.open->evidence->reviews.size(); }
};

TEST_F(ReviewWorkspaceModelTest, SummaryCountsCompletedItemsAndShowsPDFAOnlyForThisOutput) {
    struct Case {
        const char* name;
        // The output that the PDF/A result names, or none for a project without such a result.
        std::optional<std::string> pdfaHash;
        // The space shrinks from 14 to 6 as soon as a PDF/A result exists, even one for another
        // output whose line stays hidden.
        int space;
        bool line;
    };
    const Case cases[] = {
        {"noPDFA", std::nullopt, 14, false},
        {"pdfaForThisOutput", outputHash, 6, true},
        {"pdfaForAnotherOutput", earlierHash, 6, false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        start(reviewedProject([&](ValidationEvidence& evidence) {
            // Twelve passes for the first twelve criteria, then two records that must not count:
            // 14 records in all, but "12 of 64".
            for (std::size_t i = 0; i < 12; ++i)
                evidence.reviews.push_back(review(ReviewCatalog::criteria[i].id, "pass"));
            // Neither a failure nor a result for another output completes an item.
            evidence.reviews.push_back(review(ReviewCatalog::criteria[20].id, "fail"));
            evidence.reviews.push_back(review(ReviewCatalog::criteria[21].id, "pass", earlierHash));
            if (row.pdfaHash)
                evidence.pdfa = PDFAEvidence::create(std::nullopt, std::nullopt, *row.pdfaHash,
                                                     std::nullopt, "Validator 1");
        }));
        EXPECT_EQ(model.summary(), "12 of 64 recorded");
        EXPECT_EQ(model.gateTitle(), "Accessibility work remains");
        EXPECT_EQ(model.summaryBottomSpace(), row.space);
        EXPECT_EQ(model.pdfaLine().has_value(), row.line);
    }
}

TEST_F(ReviewWorkspaceModelTest, WithoutEvidenceTheSheetStillWorks) {
    // The sample project is used as it is, without the evidence that reviewedProject would add.
    start(sampleProject());
    EXPECT_EQ(model.summary(), std::nullopt);
    EXPECT_EQ(model.pdfaLine(), std::nullopt);
    EXPECT_EQ(model.outputHashLine(), std::nullopt);
    EXPECT_FALSE(model.showsSignOff());
    EXPECT_EQ(visibleIDs().size(), ReviewCatalog::count);
    model.setSelected(requiredCriterion);
    EXPECT_EQ(model.criterion().id, requiredCriterion);
    typeValid();
    // The host ignores the call when there is no evidence: no record is added and no error is set,
    // so the confirmation must stay hidden.
    model.recordReview();
    EXPECT_FALSE(model.recorded());
    EXPECT_EQ(host.failure, std::nullopt) << "nothing to review is not an error";
}

TEST_F(ReviewWorkspaceModelTest, SearchFiltersTitleAndCategoryOnly) {
    struct Case {
        const char* name;
        const char* search;
        std::vector<std::string> includes;
        // How many criteria may remain in all; without a value only the included ones are checked.
        std::optional<std::size_t> count;
    };
    // "alternatives perception" is found because title and category are searched as one text, the
    // title first with a space between. "Perception " finds nothing, as the category ends that
    // text and no space follows it.
    const Case cases[] = {
        {"empty", "", {optionalCriterion}, ReviewCatalog::count},
        {"titleOtherCase", "MEANINGFUL ALTERNATIVES", {optionalCriterion}, 1},
        {"categoryAndTitle", "alternatives perception", {optionalCriterion}, 1},
        {"category", "reader testing", {"AT-PRIMARY", "AT-SECONDARY"}, 2},
        {"idAlone", "WCAG-1.1.1", {}, 0},
        {"numberInTitle", "1.1.1", {optionalCriterion}, std::nullopt},
        {"guidanceNotSearched", "duplicating surrounding text", {}, 0},
        {"accentKept", "perc\u00E9ption", {}, 0},
        {"trailingSpaceKept", "Perception ", {}, 0},
        {"nothing", "zzzz", {}, 0},
    };
    start();
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Each search replaces the one before, so the rows do not depend on each other.
        model.setSearch(row.search);
        const std::vector<std::string> ids = visibleIDs();
        for (const std::string& id : row.includes)
            EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
        if (row.count) {
            EXPECT_EQ(ids.size(), *row.count);
        }
    }
}

TEST_F(ReviewWorkspaceModelTest, AFilteredOutSelectionKeepsTheDetail) {
    start();
    model.setSelected(requiredCriterion);
    model.setNotes("Typed before searching.");
    // Matches no criterion, so the selected one leaves the list. The editor must still belong to
    // it, or the typed notes would be lost or end up with another criterion.
    model.setSearch("zzzz");
    EXPECT_TRUE(model.visibleCriteria().empty());
    EXPECT_EQ(model.selected(), requiredCriterion);
    EXPECT_EQ(model.criterion().id, requiredCriterion);
    EXPECT_EQ(model.notes(), "Typed before searching.");
}

TEST_F(ReviewWorkspaceModelTest, RowsShowTheLastRecordWhicheverOutputItNames) {
    start(reviewedProject([](ValidationEvidence& evidence) {
        // Two records for one criterion: the later one decides the caption although it names an
        // earlier output. The summary is stricter and counts only results for the current output.
        evidence.reviews.push_back(review(optionalCriterion, "pass"));
        evidence.reviews.push_back(review(optionalCriterion, "not-applicable", earlierHash));
        evidence.reviews.push_back(review(requiredCriterion, "cannot-tell"));
    }));
    // The caption joins category and status, with the hyphen of the stored code shown as a space.
    EXPECT_EQ(model.rowCaption(*ReviewCatalog::find(optionalCriterion)),
              "Perception \u00B7 not applicable");
    EXPECT_EQ(model.rowCaption(*ReviewCatalog::find(requiredCriterion)),
              "Reader testing \u00B7 cannot tell");
    EXPECT_EQ(model.rowCaption(*ReviewCatalog::find("AT-SECONDARY")),
              "Reader testing \u00B7 Not reviewed");
}

TEST_F(ReviewWorkspaceModelTest, RequiredCriteriaOfferNoNotApplicable) {
    start();
    for (const ReviewCriterion& criterion : ReviewCatalog::criteria) {
        SCOPED_TRACE(std::string(criterion.id));
        model.setSelected(std::string(criterion.id));
        const auto options = model.statusOptions();
        // Stops the test on a wrong count, before the first and last option are read. The fourth
        // option, offered only where a criterion may not apply, comes last.
        ASSERT_EQ(options.size(), criterion.required ? 3u : 4u);
        EXPECT_STREQ(options.front().label, "Needs investigation");
        EXPECT_STREQ(options.back().code, criterion.required ? "fail" : "not-applicable");
    }
}

// Typed result and notes stay per criterion while the sheet is open; reviewer and method carry
// over only to a criterion without a record.
TEST_F(ReviewWorkspaceModelTest, TypedValuesRoundTripBetweenCriteria) {
    // One visit to a criterion that already has a record: type something, leave, and come back.
    struct Case {
        const char* name;
        // What is typed on the first criterion before leaving it.
        std::string status;
        std::string notes;
        // What the first criterion shows on return, and whether an entry is kept.
        std::string shownStatus;
        std::string shownNotes;
        // An entry is kept only for values that differ from the record. Typing the recorded values
        // again leaves nothing to keep.
        bool kept;
    };
    // Has to equal the notes that review() writes by default; the check after start() would show a
    // difference.
    const std::string recordedNotes = "Checked by hand.";
    const Case cases[] = {
        {"typedFailAndNotes", "fail", "Chart lacks a description.", "fail",
         "Chart lacks a description.", true},
        {"onlyNotesChanged", "pass", "Other words.", "pass", "Other words.", true},
        {"recordedValuesTypedBack", "pass", recordedNotes, "pass", recordedNotes, false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // A new model for each case, because the kept entries live in the model and would
        // otherwise reach the next case.
        ReviewWorkspaceModel fresh{host, "en_US"};
        host.open = reviewedProject([](ValidationEvidence& evidence) {
            evidence.reviews.push_back(review(optionalCriterion, "pass"));
        });
        fresh.start();
        EXPECT_EQ(fresh.status(), "pass");
        EXPECT_EQ(fresh.notes(), recordedNotes);
        fresh.setStatus(row.status);
        fresh.setNotes(row.notes);
        // Leaving the criterion is the step that keeps or drops the entry. The criterion now shown
        // has no record, so it starts with "cannot-tell" and empty notes, not with what was typed
        // before.
        fresh.setSelected("WCAG-1.2.1");
        EXPECT_EQ(fresh.unrecorded().count(optionalCriterion), row.kept ? 1u : 0u);
        EXPECT_EQ(fresh.status(), "cannot-tell");
        EXPECT_EQ(fresh.notes(), "");
        // With an entry the typed values return; without one the record is shown, which holds the
        // same values in the last case.
        fresh.setSelected(optionalCriterion);
        EXPECT_EQ(fresh.status(), row.shownStatus);
        EXPECT_EQ(fresh.notes(), row.shownNotes);
    }
}

TEST_F(ReviewWorkspaceModelTest, TypingTheRecordedValuesBackForgetsAKeptEntry) {
    start();
    model.setNotes("Something typed.");
    model.setSelected("WCAG-1.2.1");
    ASSERT_EQ(model.unrecorded().count(optionalCriterion), 1u);
    model.setSelected(optionalCriterion);
    // This criterion has no record, so empty notes and an untouched status are its starting
    // values. Leaving it again must remove the entry kept earlier, not store an empty one.
    model.setNotes("");
    model.setSelected("WCAG-1.2.1");
    EXPECT_TRUE(model.unrecorded().empty());
}

TEST_F(ReviewWorkspaceModelTest, ReviewerAndMethodCarryOverOnlyToCriteriaWithoutARecord) {
    // Only the required criterion has a record, made by Grace; the one selected at the start and
    // WCAG-1.2.1 have none.
    start(reviewedProject([](ValidationEvidence& evidence) {
        evidence.reviews.push_back(
            review(requiredCriterion, "pass", outputHash, "Read every page.", "Grace"));
    }));
    model.setReviewer("Ada");
    model.setMethod("Keyboard only");
    // No record here, so reviewer and method stay as typed on the criterion before.
    model.setSelected("WCAG-1.2.1");
    EXPECT_EQ(model.reviewer(), "Ada");
    EXPECT_EQ(model.method(), "Keyboard only");
    model.setStatus("fail");
    model.setNotes("Kept while away.");
    // This criterion has a record, whose reviewer and method replace the typed ones in the editor.
    model.setSelected(requiredCriterion);
    EXPECT_EQ(model.reviewer(), "Grace");
    EXPECT_EQ(model.method(), "Screen reader");
    // Kept result and notes come back, and the record's reviewer still replaces the typed one.
    model.setSelected("WCAG-1.2.1");
    EXPECT_EQ(model.reviewer(), "Grace");
    EXPECT_EQ(model.status(), "fail");
    EXPECT_EQ(model.notes(), "Kept while away.");
}

TEST_F(ReviewWorkspaceModelTest, RecordingSetsRecordedFromTheCountOfRecords) {
    start();
    typeValid();
    model.recordReview();
    EXPECT_TRUE(model.recorded());
    // The same values may be recorded twice. Each call appends a record, so the count rises to 2
    // and the confirmation stays.
    model.recordReview();
    EXPECT_TRUE(model.recorded());
    EXPECT_EQ(reviewCount(), 2u);
    // Guards the two lines below, which read the optional text. They compare its start and end and
    // leave out the date between them.
    ASSERT_TRUE(model.lastRecordedLine());
    EXPECT_TRUE(model.lastRecordedLine()->starts_with("Last recorded by Ada on "));
    EXPECT_TRUE(model.lastRecordedLine()->ends_with(".\nMethod: Screen reader 2024.4"));

    // Nine characters of notes are refused; what was typed stays.
    model.setNotes("Too short");
    model.recordReview();
    EXPECT_FALSE(model.recorded());
    EXPECT_EQ(reviewCount(), 2u);
    EXPECT_EQ(host.failure, recordRefusal);
    EXPECT_EQ(model.alert(), recordRefusal);
    EXPECT_EQ(model.notes(), "Too short");
    EXPECT_EQ(model.reviewer(), "Ada");
    EXPECT_EQ(model.status(), "pass");

    // Dismissing must clear the error in the host, not just hide it in the model.
    model.dismissAlert();
    EXPECT_EQ(host.failure, std::nullopt);

    // Coming back to the criterion hides the confirmation.
    model.setNotes("Every figure has a fitting description.");
    model.recordReview();
    ASSERT_TRUE(model.recorded());
    model.setSelected("WCAG-1.2.1");
    model.setSelected(optionalCriterion);
    EXPECT_FALSE(model.recorded());
}

TEST_F(ReviewWorkspaceModelTest, TheModelGatesRecordingAndTheStatementButton) {
    start();
    EXPECT_TRUE(model.canRecord());
    EXPECT_TRUE(model.canOpenStatement());
    // Each reason alone has to block both buttons. The fields change without notify(), so the
    // answers must come from the host's present state.
    for (auto [busy, agents] : {std::pair{true, false}, std::pair{false, true}}) {
        host.isBusy = busy;
        host.agents = agents;
        EXPECT_FALSE(model.canRecord());
        EXPECT_FALSE(model.canOpenStatement());
    }
}

TEST_F(ReviewWorkspaceModelTest, ListsAgentObservationsOfThisCriterionAndOutput) {
    // Builds an observation from the parts that matter here: its criterion, the output it names
    // and its notes. The observer is the same in all of them.
    auto observation = [](std::string criterion, std::string hash, std::string notes) {
        return AgentObservation{Uuid::random(),       Date(757390000), "Claude",
                                std::move(criterion), std::move(hash), std::move(notes)};
    };
    // Of these four, the second names another output and the third another criterion. The first
    // and the last remain, in the order they were stored.
    start(reviewedProject([&](ValidationEvidence& evidence) {
        evidence.agentObservations = std::vector<AgentObservation>{
            observation(optionalCriterion, outputHash, "Figure 2 has no alternative text."),
            observation(optionalCriterion, earlierHash, "About an earlier output."),
            observation(requiredCriterion, outputHash, "About another criterion."),
            observation(optionalCriterion, outputHash, "Figure 3 reads well."),
        };
    }));
    const std::vector<AgentObservation> listed = model.observations();
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].notes, "Figure 2 has no alternative text.");
    EXPECT_EQ(listed[1].notes, "Figure 3 reads well.");
    // The number counts the listed observations, not all four in the evidence.
    EXPECT_EQ(model.observationsTitle(), "Agent observations (2)");
    EXPECT_TRUE(ReviewWorkspaceModel::observationCaption(listed[0]).starts_with("Claude \u00B7 "));
    // The list follows the selection, and nothing was observed for this criterion.
    model.setSelected("WCAG-1.2.1");
    EXPECT_TRUE(model.observations().empty());
}

} // namespace
} // namespace pelorin::test
