/*
 * Exercises the review of a document's images and formulas, from locating the regions through
 * drafts and text scans to handing accepted descriptions to the host. Tests set the fixture's
 * fields, such as the regions found, a failure to report or whether editing is open, and then
 * drive the controller. A run is marked as running at once, but its results arrive only through
 * settle(), or step by step through executor.runNext() and deliver(). The regions must be loaded
 * before a run can start, and most tests begin with opened(), which leaves a loaded review.
 */
#include "tests/image_review/ReviewFixture.h"

#include "core/recognition/ImageDescriptionDraft.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace pelorin::test {
namespace {

using Tab = ImageReviewController::Tab;
using Handed = std::pair<std::string, std::string>;

// The first part of the message after a failed model request; the review appends its fallback
// sentence to it.
const std::string modelFailure =
    "The on-device model could not produce a draft. Your structure is unchanged.";

// The shape of a model reply: an object whose description becomes the draft.
json::Value described(const std::string& text) {
    return json::Value{{"description", text}};
}

// Adds a record of the progress texts, since a text shown only between two steps can no longer be
// read from the review after settle().
class ImageReviewTest : public ReviewFixture {
protected:
    // Every progress text the review shows during what follows.
    std::vector<std::string>& recordProgress() {
        // The connection belongs to the review that exists now, so call this after opened() and
        // before the run.
        QObject::connect(review.get(), &ImageReviewController::changed, [this] {
            if (review->running())
                progressSeen.push_back(review->progress());
        });
        // Returned by reference, because the list fills only while the later run is going on.
        return progressSeen;
    }
    std::vector<std::string> progressSeen;
};

TEST_F(ImageReviewTest, LoadingFetchesTheRegionsAndReadsTheModelGateOffTheGuiThread) {
    make();
    review->open();
    EXPECT_TRUE(review->running());
    EXPECT_EQ(review->progress(), ImageReviewController::locatingProgress);
    // The notice depends on the model's availability, which has not been read yet.
    EXPECT_FALSE(review->modelNotice());
    EXPECT_EQ(model.availabilityReads(), 0U); // not read on the calling thread
    settle();
    EXPECT_FALSE(review->running());
    ASSERT_TRUE(review->regions());
    EXPECT_EQ(review->imagesHeader(), "3 images found");
    EXPECT_EQ(review->draftButton(), "Draft descriptions");
    EXPECT_TRUE(review->canRun());
    EXPECT_FALSE(review->showsNoImages());
    EXPECT_FALSE(review->message());
    EXPECT_EQ(review->modelNotice(),
              "Drafts use Tesseract and the on-device model. Nothing leaves this computer.");
}

TEST_F(ImageReviewTest, AFailedOrCancelledLoadLeavesNoRegionsAndNoRunButtons) {
    locateFailure = "The PDF engine stopped before it finished.";
    opened();
    EXPECT_EQ(review->message(), *locateFailure);
    EXPECT_FALSE(review->regions());
    EXPECT_EQ(review->imagesHeader(), "0 images found");
    // The header reads the same as for a document without images, but the note needs a load that
    // succeeded and found none.
    EXPECT_FALSE(review->showsNoImages());
    EXPECT_FALSE(review->canRun());

    locateFailure.reset();
    make();
    review->open();
    // Stopped before any of the load has run. Unlike a cancelled draft run or text scan, a
    // cancelled load leaves no message.
    review->stop();
    settle();
    EXPECT_FALSE(review->running());
    EXPECT_FALSE(review->message());
    EXPECT_FALSE(review->regions());
    EXPECT_FALSE(review->canRun());
    // Without regions both calls must be ignored, even when they are made directly and not through
    // a button.
    review->runDrafts();
    review->runTextScan();
    EXPECT_FALSE(review->running());
}

TEST_F(ImageReviewTest, NoImagesFoundShowsTheNoteAndOffersNoRun) {
    // An empty list is a successful load, so here the note does show, unlike after a failure.
    found.regions.clear();
    opened();
    EXPECT_EQ(review->imagesHeader(), "0 images found");
    EXPECT_TRUE(review->showsNoImages());
    EXPECT_FALSE(review->canRun());
}

TEST_F(ImageReviewTest, WithoutTheModelDraftsAreTheComposedEvidence) {
    model.setAvailability(LanguageModelAvailability::unavailable);
    opened();
    ASSERT_TRUE(review->modelNotice());
    // With a start position of 0, rfind() can match only at the beginning, so this checks the
    // prefix and leaves the reason after it open.
    EXPECT_EQ(review->modelNotice()->rfind("The on-device writing model is not in use: ", 0), 0U);
    // Written before the run, to show that drafting does not replace a reviewer's text.
    review->setDraft("r3", "Written by the reviewer");
    const auto& progress = recordProgress();
    review->runDrafts();
    settle();

    EXPECT_TRUE(classified);
    EXPECT_FALSE(review->running());
    EXPECT_FALSE(review->message());
    EXPECT_TRUE(model.requests().empty());
    // The expected text comes from the same compose() call, so this checks which evidence is used
    // and not its exact wording.
    EXPECT_EQ(review->draft("r1"),
              ImageDescriptionDraft::compose(analysed[0], "Sales by year").value());
    // A non-empty text is kept, yet the row is marked as drafted.
    EXPECT_EQ(review->draft("r3"), "Written by the reviewer");
    EXPECT_EQ(review->draftNote(region(2)),
              "Draft, not reviewed. Tesseract can be wrong; check it against the image.");
    // No evidence at all: an empty draft the reviewer has to write.
    EXPECT_EQ(review->draft("r2"), "");
    EXPECT_EQ(review->draftNote(region(1)), "No usable evidence. Write this description yourself.");
    EXPECT_EQ(review->draftButton(), "Draft again");
    // Without the model the writing stage must not appear, not even briefly.
    EXPECT_TRUE(std::none_of(progress.begin(), progress.end(), [](const std::string& text) {
        return text == ImageReviewController::writingProgress;
    }));
}

TEST_F(ImageReviewTest, AModelFailureFallsBackToEvidenceAndTheNextImageTriesAgain) {
    opened();
    // The answers are used in order: the failure goes to r1 and the reply to r3. The second image
    // has no usable evidence, so three images make only two requests.
    model.fail("The model server stopped.");
    model.reply(described("An exit sign."));
    review->runDrafts();
    settle();

    EXPECT_EQ(model.requests().size(), 2U);
    EXPECT_EQ(review->message(), modelFailure + ImageReviewController::modelFallback);
    EXPECT_EQ(review->draft("r1"),
              ImageDescriptionDraft::compose(analysed[0], "Sales by year").value());
    EXPECT_EQ(review->draft("r3"), "An exit sign.");
    // The last progress text stays after the run has ended, so only running() tells whether work
    // is going on.
    EXPECT_EQ(review->progress(), ImageReviewController::writingProgress);
    EXPECT_FALSE(review->running());
}

TEST_F(ImageReviewTest, CancellingWhileTheModelWritesKeepsEarlierDraftsAndNeverDelivers) {
    opened();
    model.reply(described("A bar chart of revenue."));
    model.reply(described("Never shown."));
    review->runDrafts();
    deliver();
    executor.runNext(); // the analysis
    deliver();
    executor.runNext(); // the first image's request
    deliver();
    ASSERT_EQ(review->draft("r1"), "A bar chart of revenue.");
    ASSERT_EQ(executor.pending(), 1U); // the next image's request waits
    // Stops between two requests: the first draft has been delivered and the second request is
    // still queued. Settling must not let its reply through.
    review->stop();
    settle();

    EXPECT_FALSE(review->running());
    EXPECT_EQ(review->message(), ImageReviewController::cancelled);
    EXPECT_EQ(review->draft("r1"), "A bar chart of revenue.");
    EXPECT_EQ(review->draft("r3"), "");
    // A row gets its note only once it has been drafted, so an image the run did not reach shows
    // none.
    EXPECT_FALSE(review->draftNote(region(2)));
}

TEST_F(ImageReviewTest, AFailedAnalysisKeepsThePreviousAnalysesAndMakesNoDraft) {
    opened();
    // Gives the review three analyses, so there is something for the failed draft run to keep.
    review->runTextScan();
    settle();
    ASSERT_EQ(review->analyses().size(), 3U);
    analysisFailure = "This document has too many images to review in one run.";
    review->runDrafts();
    settle();
    EXPECT_EQ(review->message(), *analysisFailure);
    // A failed draft run keeps the earlier analyses, while a failed text scan empties them.
    EXPECT_EQ(review->analyses().size(), 3U);
    EXPECT_EQ(review->draft("r1"), "");
    EXPECT_FALSE(review->running());
}

TEST_F(ImageReviewTest, ConfirmingADescription) {
    struct Case {
        const char* name;
        std::size_t region;
        bool editable;
        std::optional<std::string> hostFailure;
        std::optional<std::string> message;
        bool recorded;
    };
    // The region index picks the element: 0 has a Figure and 2 has none. A missing element is
    // passed over without a message, closed editing has a message of its own, and a refusal by the
    // host is shown in the host's words. Only the last row records an acceptance.
    const std::vector<Case> cases{
        {"no element", 2, true, std::nullopt, std::nullopt, false},
        {"editing closed", 0, false, std::nullopt, "Editing is unavailable.", false},
        {"host refuses", 0, true,
         "Only a Figure or Formula element can take this description. Change its role first.",
         "Only a Figure or Formula element can take this description. Change its role first.",
         false},
        {"taken", 0, true, std::nullopt, std::nullopt, true},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        acceptedCalls.clear();
        opened();
        editable = row.editable;
        acceptFailure = row.hostFailure;
        const ImageRegion& image = region(row.region);
        // The blanks around the text are deliberate: the host receives the draft untrimmed.
        review->setDraft(image.id, "  A chart \n");
        review->acceptImage(image);
        EXPECT_EQ(review->message(), row.message);
        EXPECT_EQ(review->isAccepted(image.id, "  A chart \n"), row.recorded);
        EXPECT_EQ(review->unaccepted(), row.recorded ? 0 : 1);
        if (row.recorded) {
            ASSERT_EQ(acceptedCalls.size(), 1U);
            EXPECT_EQ(acceptedCalls[0], Handed("f1", "  A chart \n"));
            // An acceptance holds for the exact text, so removing only the blanks already makes
            // the draft count as not accepted.
            review->setDraft(image.id, "A chart");
            EXPECT_FALSE(review->isAccepted(image.id, review->draft(image.id)));
        }
    }
}

TEST_F(ImageReviewTest, RowsFollowTheElementOfEachRegion) {
    opened();
    review->setDraft("r1", "A chart");
    review->setDraft("r2", "A photo");
    review->setDraft("r3", "A sign");
    // The three regions cover the three cases: region 0 can take a description, region 1 has an
    // element with another role, and region 2 has no element.
    EXPECT_EQ(review->roleText(region(2)), "Not tagged yet");
    EXPECT_EQ(review->imageHint(region(2)),
              "Tag this image in the structure workspace to add a description.");
    EXPECT_EQ(review->imageHint(region(1)),
              "Change this element's role to Figure in the structure workspace to add a "
              "description.");
    EXPECT_FALSE(review->imageHint(region(0)));
    EXPECT_TRUE(review->canAccept(region(0)));
    EXPECT_FALSE(review->canAccept(region(1)));
    EXPECT_FALSE(review->canAccept(region(2)));
    // Blanks and line breaks alone do not count as a description.
    review->setDraft("r1", " \n ");
    EXPECT_FALSE(review->canAccept(region(0)));
    review->setDraft("r1", "A chart");
    editable = false;
    EXPECT_FALSE(review->canAccept(region(0)));
    // Closed editing blocks new runs as well as acceptance.
    EXPECT_FALSE(review->canRun());
}

TEST_F(ImageReviewTest, TheCloseQuestionCountsUnacceptedDescriptions) {
    opened();
    EXPECT_FALSE(review->closeQuestion());
    review->setDraft("r2", "  \n"); // blank drafts never count
    review->setFormulaDraft("m1", " ");
    EXPECT_FALSE(review->closeQuestion());
    // Images and formulas share one count: the image draft makes 1, the formula draft makes 2, and
    // accepting the image brings it back to 1.
    review->setDraft("r1", "A chart");
    EXPECT_EQ(review->closeQuestion(), "Close without accepting 1 description?");
    review->setFormulaDraft("m1", "x squared");
    EXPECT_EQ(review->closeQuestion(), "Close without accepting 2 descriptions?");
    review->acceptImage(region(0));
    EXPECT_EQ(review->closeQuestion(), "Close without accepting 1 description?");
}

TEST_F(ImageReviewTest, ClosingStopsTheRunAndNothingIsDeliveredAfterwards) {
    opened();
    review->runDrafts();
    review->close();
    settle();
    EXPECT_TRUE(review->analyses().empty());
    // Closing is silent, where stop() during a draft run would leave the cancelled message.
    EXPECT_FALSE(review->message());
}

TEST_F(ImageReviewTest, TheTextScanListsImagesWithText) {
    opened();
    EXPECT_EQ(review->textHeader(), "Not checked yet");
    review->runTextScan();
    EXPECT_EQ(review->progress(), ImageReviewController::checkingProgress);
    settle();
    EXPECT_EQ(review->textHeader(), "2 of 3 images contain text");
    const std::vector<ImageRegion> withText = review->textImages();
    ASSERT_EQ(withText.size(), 2U);
    EXPECT_EQ(withText[0].id, "r1");
    EXPECT_EQ(withText[1].id, "r3");
    // The scan's analyses are enough to change the button, though no draft has been made.
    EXPECT_EQ(review->draftButton(), "Draft again");

    // A cancelled scan keeps the earlier results; a failed one empties them.
    review->runTextScan();
    review->stop();
    settle();
    EXPECT_EQ(review->message(), ImageReviewController::cancelled);
    EXPECT_EQ(review->analyses().size(), 3U);
    analysisFailure = "An image's page could not be found.";
    review->runTextScan();
    settle();
    EXPECT_EQ(review->message(), *analysisFailure);
    EXPECT_TRUE(review->analyses().empty());
    EXPECT_EQ(review->textHeader(), "Not checked yet");
}

TEST_F(ImageReviewTest, WritingRecognisedTextAsADescription) {
    opened();
    review->runTextScan();
    settle();
    review->setTab(Tab::text);
    // A draft run would keep this text, but writing the recognised text is an explicit choice and
    // replaces it.
    review->setDraft("r1", "The reviewer's words");
    review->writeAsDescription(region(0));
    EXPECT_EQ(review->draft("r1"), "Revenue 2024");
    // The review moves to the images tab, where the new draft can be checked.
    EXPECT_EQ(review->tab(), Tab::images);
    EXPECT_EQ(review->draftNote(region(0)),
              "Draft, not reviewed. Tesseract can be wrong; check it against the image.");
    EXPECT_FALSE(review->isAccepted("r1", review->draft("r1")));

    review->setTab(Tab::text);
    review->writeAsDescription(region(2)); // no element: nothing happens
    EXPECT_EQ(review->draft("r3"), "");
    EXPECT_EQ(review->tab(), Tab::text);
}

TEST_F(ImageReviewTest, FormulaSourcesPreferTheEngineEvenWhenEmpty) {
    plan.push_back(StructureItem::make("m2", "Formula", "doc", {}));
    plan.push_back(StructureItem::make("m3", "Formula", "doc", {}));
    // Covers the three sources: m1 has engine text, m2 has an empty engine text that still wins
    // over the label, and m3 has no engine entry and falls back to its label.
    found.formulas = {{"m1", "x^2 ≅ y"}, {"m2", ""}};
    opened();
    const std::vector<StructureItem> formulas = review->formulas();
    ASSERT_EQ(formulas.size(), 3U);
    EXPECT_EQ(review->formulaSource(formulas[0]), "x^2 ≅ y");
    EXPECT_EQ(review->formulaSource(formulas[1]), "");
    EXPECT_EQ(review->formulaSource(formulas[2]), "label of m3");

    review->setFormulaDraft("m1", "typed");
    review->draftFormula(formulas[0]);
    // The typed draft is replaced. The exponent becomes a word, while the sign without a spoken
    // form stays in the text and is listed as unmapped.
    EXPECT_EQ(review->formulaDraft("m1"), "x squared ≅ y");
    EXPECT_EQ(review->formulaUnmapped("m1"), std::vector<std::string>{"≅"});
    review->draftFormula(formulas[1]); // nothing to speak
    EXPECT_FALSE(review->hasFormulaDraft("m2"));
}

TEST_F(ImageReviewTest, ConfirmingAFormulaHandsOverTheUntrimmedDraft) {
    opened();
    const StructureItem formula = review->formulas().at(0);
    review->setFormulaDraft("m1", "   ");
    EXPECT_FALSE(review->canConfirmFormula(formula));
    review->setFormulaDraft("m1", " x squared ");
    EXPECT_TRUE(review->canConfirmFormula(formula));
    review->confirmFormula(formula);
    ASSERT_EQ(acceptedCalls.size(), 1U);
    EXPECT_EQ(acceptedCalls[0], Handed("m1", " x squared "));
    EXPECT_TRUE(review->isAccepted("m1", " x squared "));
    // The accepted text is remembered: an edit makes the draft count as not accepted, and typing
    // the same text again restores the acceptance without another call to the host.
    review->setFormulaDraft("m1", " x squared!");
    EXPECT_FALSE(review->isAccepted("m1", review->formulaDraft("m1")));
    review->setFormulaDraft("m1", " x squared ");
    EXPECT_TRUE(review->isAccepted("m1", review->formulaDraft("m1")));
    editable = false;
    EXPECT_FALSE(review->canConfirmFormula(formula));
}

} // namespace
} // namespace pelorin::test
