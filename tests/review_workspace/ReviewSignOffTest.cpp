// The sign-off section of the review checklist: when it shows, when its button works, and what
// stays typed after signing.

#include "Pelorin/model/review/ReviewWorkspaceModel.h"

#include "tests/review_workspace/ReviewFixture.h"

namespace pelorin::test {
namespace {

// The sentence expected in the alert, compared word for word.
constexpr const char* nameRefusal =
    "Record the reviewer's name and role, up to 200 characters each.";

// Builds the record without ReviewerSignOff::create, so a case can name any output, even an
// earlier one.
ReviewerSignOff signedOff(std::string hash) {
    return {Uuid::random(), std::move(hash), "Grace", "Auditor", "", "", Date(757390000)};
}

class ReviewSignOffTest : public ::testing::Test {
protected:
    // Declared before the model, which is built on it and must be destroyed first.
    FakeReviewHost host;
    ReviewWorkspaceModel model{host, "en_US"};

    // May be called repeatedly in one test: it replaces the whole project and starts the same
    // model again.
    void start(const std::function<void(ValidationEvidence&)>& prepare) {
        host.open = reviewedProject(prepare);
        model.start();
    }
};

TEST_F(ReviewSignOffTest, ShowsForAReadyGateOrASignOffOfThisOutput) {
    struct Case {
        const char* name;
        std::function<void(ValidationEvidence&)> prepare;
        bool shown;
        bool enabled;
        // Sign-offs listed, which must name the current output: one for an earlier output gives 0.
        std::size_t labels;
    };
    const Case cases[] = {
        {"nothingRecorded", [](ValidationEvidence&) {}, false, false, 0},
        {"ready", [](ValidationEvidence& e) { reviewAll(e, "pass"); }, true, true, 0},
        {"signOffForAnotherOutput",
         [](ValidationEvidence& e) {
             e.signOffs = std::vector<ReviewerSignOff>{signedOff(earlierHash)};
         },
         false, false, 0},
        // A later failure closes the gate; the sign-off made before keeps the section shown.
        {"signedThenFailed",
         [](ValidationEvidence& e) {
             reviewAll(e, "pass");
             e.signOffs = std::vector<ReviewerSignOff>{signedOff(outputHash)};
             e.reviews.push_back(review("AT-PRIMARY", "fail"));
         },
         true, false, 1},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        start(row.prepare);
        EXPECT_EQ(model.showsSignOff(), row.shown);
        EXPECT_EQ(model.canSignOff(), row.enabled);
        EXPECT_EQ(model.signOffLabels().size(), row.labels);
    }
}

TEST_F(ReviewSignOffTest, TheButtonWaitsForAFreeModelWithoutAgents) {
    start([](ValidationEvidence& e) { reviewAll(e, "pass"); });
    // The field changes without notify(), so the model has to ask the host at the time of the
    // call.
    host.isBusy = true;
    EXPECT_FALSE(model.canSignOff());
    // Freed again so that agent control alone must keep the button off.
    host.isBusy = false;
    host.agents = true;
    EXPECT_FALSE(model.canSignOff());
}

TEST_F(ReviewSignOffTest, SigningEmptiesTheNotesAndKeepsNameAndRole) {
    start([](ValidationEvidence& e) { reviewAll(e, "pass"); });
    // The spaces are deliberate: the label shows the name trimmed, while the field keeps it as
    // typed, as checked at the end.
    model.setSignOffName("  Grace Hopper ");
    model.setSignOffRole("Accessibility lead");
    // Notes are optional, so signing must succeed without them.
    model.setSignOffNotes("");
    model.signOff();
    ASSERT_EQ(model.signOffLabels().size(), 1u);
    // Only the start is compared, because the time of signing follows.
    EXPECT_TRUE(model.signOffLabels()[0].starts_with(
        "Signed off by Grace Hopper, Accessibility lead, on "));
    EXPECT_EQ(host.failure, std::nullopt);

    model.setSignOffNotes("Second pass after the reader test.");
    // A second signing adds to the list and does not replace the first one. It works without
    // typing name and role again, since both were kept.
    model.signOff();
    EXPECT_EQ(model.signOffLabels().size(), 2u);
    EXPECT_EQ(host.open->evidence->signOffs->back().notes, "Second pass after the reader test.");
    EXPECT_EQ(model.signOffNotes(), "");
    EXPECT_EQ(model.signOffName(), "  Grace Hopper ");
    EXPECT_EQ(model.signOffRole(), "Accessibility lead");
}

TEST_F(ReviewSignOffTest, ARefusalGoesToTheAlertAndKeepsTheFields) {
    start([](ValidationEvidence& e) { reviewAll(e, "pass"); });
    // Blanks alone count as no name. The host throws its refusal, and the model has to catch it
    // and show it as the alert.
    model.setSignOffName("   ");
    model.setSignOffRole("Auditor");
    model.setSignOffNotes("Typed notes");
    model.signOff();
    EXPECT_EQ(model.alert(), nameRefusal);
    // The notes are emptied only after a sign-off was made, so a refusal costs no typing.
    EXPECT_EQ(model.signOffNotes(), "Typed notes");
    EXPECT_EQ(model.signOffName(), "   ");
    EXPECT_TRUE(model.signOffLabels().empty());
}

} // namespace
} // namespace pelorin::test
