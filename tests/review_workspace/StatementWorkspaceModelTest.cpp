// The statement sheet: which draft it edits, the version rebinding, the person statement, the
// open items, and saving, exporting and closing without losing what was typed.

#include "Pelorin/model/review/StatementWorkspaceModel.h"

#include "tests/review_workspace/ReviewFixture.h"

namespace pelorin::test {
namespace {

using Field = StatementWorkspaceModel::Field;

constexpr const char* fieldRefusal = "Each statement field can hold up to 20000 characters.";
constexpr const char* saveRefusal = "The statement draft cannot be saved right now.";
constexpr const char* claimRefusal = "Record the statement and the name of the person making it.";

class StatementWorkspaceModelTest : public ::testing::Test {
protected:
    FakeReviewHost host;
    StatementWorkspaceModel model{host};
    int closes = 0;

    void SetUp() override {
        QObject::connect(&model, &StatementWorkspaceModel::closeRequested, [this] { ++closes; });
    }
    void start(LocalProject project = reviewedProject()) {
        host.open = std::move(project);
        model.load();
    }
    // A stored draft written for an earlier output, with a person statement about that output.
    static LocalProject staleDraftProject() {
        LocalProject project = reviewedProject();
        AccessibilityStatementDraft draft =
            AccessibilityStatementDraft::create(*project.evidence, project.filename);
        draft.outputSHA256 = earlierHash;
        draft.organization = "City library";
        draft.personStatement =
            PersonConformanceStatement::create("It conforms.", "Grace", earlierHash);
        project.statementDraft = draft;
        return project;
    }
};

TEST_F(StatementWorkspaceModelTest, LoadsTheStoredDraftUnchangedOrANewOne) {
    start();
    ASSERT_TRUE(model.draft());
    EXPECT_EQ(model.draft()->outputSHA256, outputHash);
    EXPECT_FALSE(model.field(Field::title).empty()) << "named after the file";
    EXPECT_FALSE(model.stale());

    StatementWorkspaceModel other{host};
    host.open = staleDraftProject();
    other.load();
    EXPECT_EQ(other.draft(), host.open->statementDraft);
    EXPECT_TRUE(other.stale());
}

TEST_F(StatementWorkspaceModelTest, WithoutEvidenceThereIsNoFormAndNothingToSave) {
    start(sampleProject());
    EXPECT_FALSE(model.draft());
    EXPECT_FALSE(model.showsForm());
    model.exportHTML();
    model.close();
    EXPECT_EQ(host.draftSaves, 0);
    EXPECT_TRUE(host.exports.empty());
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(model.error(), std::nullopt);
}

TEST_F(StatementWorkspaceModelTest, UsingAStaleDraftForThisVersionDropsOnlyThePersonStatement) {
    start(staleDraftProject());
    EXPECT_EQ(model.personStatement(), nullptr) << "a statement about another file is not shown";
    model.setField(Field::contact, "access@example.org");
    model.useForCurrentVersion();
    EXPECT_FALSE(model.stale());
    EXPECT_EQ(model.draft()->outputSHA256, outputHash);
    EXPECT_EQ(model.draft()->personStatement, std::nullopt);
    EXPECT_EQ(model.field(Field::organization), "City library");
    EXPECT_EQ(model.field(Field::contact), "access@example.org");
    EXPECT_EQ(host.draftSaves, 0) << "only a save stores the draft";
}

TEST_F(StatementWorkspaceModelTest, RecordsAPersonStatementIntoTheWorkingCopy) {
    start();
    EXPECT_FALSE(model.canRecordClaim());
    model.setClaimPerson(" ");
    EXPECT_FALSE(model.canRecordClaim());
    model.setClaimText("Conforms to WCAG 2.2 AA in my assessment.");
    EXPECT_TRUE(model.canRecordClaim()) << "white space counts as typed";
    model.recordClaim();
    EXPECT_EQ(model.error(), claimRefusal);
    EXPECT_EQ(model.personStatement(), nullptr);
    EXPECT_EQ(model.claimText(), "Conforms to WCAG 2.2 AA in my assessment.");

    model.setClaimPerson("Grace Hopper");
    model.recordClaim();
    ASSERT_NE(model.personStatement(), nullptr);
    EXPECT_EQ(model.personStatement()->person, "Grace Hopper");
    EXPECT_EQ(model.personStatement()->outputSHA256, outputHash);
    EXPECT_TRUE(model.personStatementLine().starts_with("Recorded by Grace Hopper on "));
    EXPECT_EQ(model.claimText(), "");
    EXPECT_EQ(model.claimPerson(), "Grace Hopper");
    EXPECT_EQ(model.error(), std::nullopt);
    EXPECT_EQ(host.open->statementDraft, std::nullopt) << "not saved by recording";

    model.removePersonStatement();
    EXPECT_EQ(model.personStatement(), nullptr);
}

TEST_F(StatementWorkspaceModelTest, LeftOpenCountsOnlyCannotTellAndUnreviewed) {
    start(reviewedProject([](ValidationEvidence& evidence) {
        evidence.reviews.push_back(review("WCAG-1.1.1", "cannot-tell"));
        evidence.reviews.push_back(review("WCAG-1.2.1", "fail"));
        evidence.reviews.push_back(review("WCAG-1.2.2", "not-applicable"));
        evidence.reviews.push_back(review("WCAG-1.2.3", "pass"));
        evidence.reviews.push_back(review("WCAG-1.2.4", "pass", earlierHash));
    }));
    const std::vector<std::string> open = model.openItems();
    EXPECT_EQ(open.size(), 61u);
    EXPECT_EQ(open.front(), "1.1.1 \u00B7 Meaningful alternatives");
    EXPECT_EQ(model.leftOpenText(), "61 of 64 review items have no resolved result and are listed "
                                    "as open in the draft.");
}

TEST_F(StatementWorkspaceModelTest, AnOverlongFieldBlocksSavingAndTheExport) {
    start();
    model.setField(Field::knownIssues, std::string(20001, 'x'));
    EXPECT_FALSE(model.save());
    EXPECT_EQ(model.error(), fieldRefusal);
    model.exportHTML();
    EXPECT_TRUE(host.exports.empty()) << "no save panel after a failed save";
    EXPECT_EQ(model.field(Field::knownIssues).size(), 20001u);

    model.setField(Field::knownIssues, std::string(20000, 'x'));
    model.exportHTML();
    EXPECT_EQ(model.error(), std::nullopt);
    ASSERT_EQ(host.exports.size(), 1u);
    EXPECT_EQ(host.open->statementDraft, host.exports.front());
}

// Closing saves first. A save that fails keeps the sheet, the error and every typed field, and
// asks; "Keep editing" stays, "Discard changes" closes without saving.
TEST_F(StatementWorkspaceModelTest, AFailedSaveOnCloseKeepsTheTypedWording) {
    struct Case {
        const char* name;
        std::function<void()> block;
        const char* error;
    };
    const Case cases[] = {
        {"busy", [this] { host.isBusy = true; }, saveRefusal},
        {"agentControl", [this] { host.agents = true; }, saveRefusal},
        {"overlongField",
         [this] { model.setField(Field::additionalNotes, std::string(20001, 'x')); }, fieldRefusal},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        host.isBusy = host.agents = false;
        closes = 0;
        start();
        model.setField(Field::organization, "City library");
        model.setClaimPerson("Grace");
        row.block();
        model.close();
        EXPECT_EQ(closes, 0);
        EXPECT_TRUE(model.confirmingDiscard());
        EXPECT_EQ(model.error(), row.error);
        EXPECT_EQ(model.field(Field::organization), "City library");
        EXPECT_EQ(model.claimPerson(), "Grace");

        model.keepEditing();
        EXPECT_FALSE(model.confirmingDiscard());
        EXPECT_EQ(closes, 0);
        EXPECT_EQ(model.field(Field::organization), "City library");

        model.close();
        model.discardChanges();
        EXPECT_EQ(closes, 1);
        EXPECT_EQ(host.open->statementDraft, std::nullopt) << "discarding saves nothing";
    }
}

TEST_F(StatementWorkspaceModelTest, ASuccessfulCloseSavesTheWorkingCopy) {
    start();
    model.setField(Field::scope, "The annual report, all 3 pages.");
    model.close();
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(model.confirmingDiscard());
    ASSERT_TRUE(host.open->statementDraft);
    EXPECT_EQ(host.open->statementDraft->scope, "The annual report, all 3 pages.");
}

} // namespace
} // namespace pelorin::test
