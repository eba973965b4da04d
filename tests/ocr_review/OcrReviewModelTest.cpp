// The review sheet of recognised text without its widgets, over the open document model: which
// drafts are written, when, and with what confirmation; the selection that stays on a line that
// cannot be written; the rule for the searchable copy; and the percentage fields' numbers.

#include "core/guidance/FixTool.h"
#include "tests/ocr_review/OcrReviewFixture.h"

#include <QLocale>
#include <QSignalSpy>

#include <functional>
#include <limits>

namespace pelorin::test {
namespace {

using Coordinate = OcrReviewModel::Coordinate;

// Tests the review model without widgets: they change the draft with setText or setCoordinate,
// fire a trigger such as confirm, select or done, and compare the draft, the error, the revision
// and the stored line. The fixture selects the first line of page 2, so stored(2, 0) is the line
// under edit unless a test selects another. Table tests call SetUp again for each row, which opens
// a fresh project and keeps rows from seeing each other's writes. The dismissal callback only
// counts, which shows whether a trigger closed the sheet. `repeated` builds the texts for the
// length limit.
std::string repeated(const std::string& piece, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text += piece;
    return text;
}

using OcrReviewModelTest = OcrReviewFixture;

TEST_F(OcrReviewModelTest, OpensOnTheFirstRecognisedLineAndListsOnlyRecognisedPages) {
    // Page 1 holds extracted PDF text and is left out, so the three entries are two from page 2
    // and one from page 3.
    ASSERT_EQ(review->lines().size(), 3u);
    EXPECT_EQ(review->lines()[2].page, 3);
    EXPECT_EQ(review->selected(), stored(2, 0).id);
    EXPECT_EQ(review->draft(), stored(2, 0));
    EXPECT_EQ(review->selectedPage(), 2);
    EXPECT_EQ(review->summary(),
              "0 of 3 lines confirmed \u00B7 compare every word and position with the scan");
    // 0.999 is 99.9 percent; rounding would claim 100%. The caption needs only the entry, so page
    // 4 need not exist in the project.
    EXPECT_EQ(OcrReviewModel::rowCaption({4, ocrLine("x", 0.999f)}),
              "Page 4 \u00B7 99% recognition confidence")
        << "the confidence is cut to a whole percent";
    EXPECT_EQ(review->pdfaLine(), std::nullopt);
}

// A draft edited one way, then confirmed: written with `reviewed` set, or refused with the one
// error sentence and nothing written.
TEST_F(OcrReviewModelTest, ConfirmWritesOnlyADraftThatPassesEveryCheck) {
    // NaN compares false with every number, so a check that only looks for values below 0 or above
    // 1 would let it through.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // Setters accept any value and the check comes at confirm, so a bad draft can exist but not be
    // stored. Length is counted in characters as a reader sees them: 10,000 times "e" plus a
    // combining accent is 20,000 code points and still passes, while 10,001 plain letters fail.
    const struct {
        const char* name;
        std::function<void(OcrReviewModel&)> edit;
        bool written;
    } rows[] = {
        {"unchanged", [](OcrReviewModel&) {}, true},
        {"only spaces and line breaks", [](OcrReviewModel& m) { m.setText("  \n\t "); }, false},
        {"leading spaces", [](OcrReviewModel& m) { m.setText("   indented"); }, true},
        {"10,000 characters of two code points each",
         [](OcrReviewModel& m) { m.setText(repeated("e\u0301", 10'000)); }, true},
        {"10,001 characters", [](OcrReviewModel& m) { m.setText(repeated("a", 10'001)); }, false},
        {"left 0.5 and width 0.50001",
         [](OcrReviewModel& m) {
             // 0.5 + 0.50001 is 1.00001, just past the right edge, and is still accepted as a
             // rounding difference.
             m.setCoordinate(Coordinate::left, 0.5);
             m.setCoordinate(Coordinate::width, 0.50001);
         },
         true},
        {"left 0.5 and width 0.50002",
         [](OcrReviewModel& m) {
             // 0.5 + 0.50002 is 1.00002, which is beyond the tolerance.
             m.setCoordinate(Coordinate::left, 0.5);
             m.setCoordinate(Coordinate::width, 0.50002);
         },
         false},
        {"bottom 0.9 and height 0.10001",
         [](OcrReviewModel& m) {
             // The same tolerance applies upwards: 0.9 + 0.10001 is 1.00001 and passes.
             m.setCoordinate(Coordinate::bottom, 0.9);
             m.setCoordinate(Coordinate::height, 0.10001);
         },
         true},
        {"bottom 0.9 and height 0.1001",
         [](OcrReviewModel& m) {
             // 0.9 + 0.1001 is 1.0001 and is refused.
             m.setCoordinate(Coordinate::bottom, 0.9);
             m.setCoordinate(Coordinate::height, 0.1001);
         },
         false},
        {"left not a number", [&](OcrReviewModel& m) { m.setCoordinate(Coordinate::left, nan); },
         false},
        {"infinite width", [&](OcrReviewModel& m) { m.setCoordinate(Coordinate::width, infinity); },
         false},
        {"negative left", [](OcrReviewModel& m) { m.setCoordinate(Coordinate::left, -0.01); },
         false},
        {"negative bottom", [](OcrReviewModel& m) { m.setCoordinate(Coordinate::bottom, -0.01); },
         false},
        {"zero width", [](OcrReviewModel& m) { m.setCoordinate(Coordinate::width, 0); }, false},
        {"zero height", [](OcrReviewModel& m) { m.setCoordinate(Coordinate::height, 0); }, false},
        {"left and bottom zero",
         [](OcrReviewModel& m) {
             // Zero is a valid position, though not a valid size: the line then starts in the
             // page's corner with its width of 0.5 and height of 0.05 unchanged.
             m.setCoordinate(Coordinate::left, 0);
             m.setCoordinate(Coordinate::bottom, 0);
         },
         true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Without this, the line confirmed by one row would be the starting point of the next.
        SetUp();
        const std::uint64_t before = revision();
        row.edit(*review);
        // A copy, because confirm sets `reviewed` on the draft itself.
        const OCRLine edited = *review->draft();
        review->confirm();
        if (row.written) {
            EXPECT_EQ(review->error(), std::nullopt);
            // One confirm is one revision, even for the unchanged draft.
            EXPECT_EQ(revision(), before + 1);
            OCRLine expected = edited;
            expected.reviewed = true;
            EXPECT_EQ(stored(2, 0), expected);
            EXPECT_EQ(stored(2, 0).text, edited.text) << "written untrimmed";
            EXPECT_EQ(review->draft(), expected);
        } else {
            EXPECT_EQ(review->error(), OcrReviewModel::invalidLine);
            EXPECT_EQ(revision(), before);
            EXPECT_FALSE(stored(2, 0).reviewed);
            // Only the text is compared: the row with NaN could not match on its coordinates,
            // since NaN does not equal itself.
            EXPECT_EQ(review->draft()->text, edited.text) << "the draft stays as typed";
        }
    }
}

// What each trigger writes: Confirm writes even an unchanged line, confirmed; Save as unreviewed
// writes even an unchanged line, unconfirmed; a selection change and Done write only a change,
// unconfirmed.
TEST_F(OcrReviewModelTest, EachTriggerWritesWithItsOwnConfirmation) {
    // `reviewed` is the confirmation that a write leaves behind; it has no meaning in rows where
    // `written` is false.
    const struct {
        const char* name;
        bool edit;
        std::function<void(OcrReviewModel&)> trigger;
        bool written;
        bool reviewed;
        bool dismisses;
    } rows[] = {
        {"confirm, unchanged", false, [](OcrReviewModel& m) { m.confirm(); }, true, true, false},
        {"confirm, edited", true, [](OcrReviewModel& m) { m.confirm(); }, true, true, false},
        {"save as unreviewed, unchanged", false, [](OcrReviewModel& m) { m.saveUnreviewed(); },
         true, false, false},
        {"save as unreviewed, edited", true, [](OcrReviewModel& m) { m.saveUnreviewed(); }, true,
         false, false},
        {"another line selected, unchanged", false,
         [this](OcrReviewModel& m) { m.select(stored(3, 0).id); }, false, false, false},
        {"another line selected, edited", true,
         [this](OcrReviewModel& m) { m.select(stored(3, 0).id); }, true, false, false},
        {"done, unchanged", false, [](OcrReviewModel& m) { m.done(); }, false, false, true},
        {"done, edited", true, [](OcrReviewModel& m) { m.done(); }, true, false, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // SetUp does not reset this counter, so a count from an earlier row would carry over.
        dismissed = 0;
        SetUp();
        // The line starts confirmed, so that an unconfirmed write shows.
        review->confirm();
        // Taken after the confirm above, so that its write is not counted as the trigger's.
        const std::uint64_t before = revision();
        if (row.edit)
            review->setText("Scanned line 1");
        EXPECT_EQ(review->draft()->reviewed, !row.edit) << "typing clears the confirmation";
        // The select rows look up the id of page 3's line here, when they run, so it belongs to
        // the project this row has just opened.
        row.trigger(*review);
        EXPECT_EQ(revision(), before + (row.written ? 1 : 0));
        // With no write the line keeps the confirmation it started with. "done, unchanged"
        // therefore expects true, while "save as unreviewed, unchanged" expects false.
        EXPECT_EQ(stored(2, 0).reviewed, row.written ? row.reviewed : true);
        EXPECT_EQ(stored(2, 0).text, row.edit ? "Scanned line 1" : "Scanned line one");
        EXPECT_EQ(dismissed, row.dismisses ? 1 : 0);
    }
}

TEST_F(OcrReviewModelTest, MovingAwayFromALineThatCannotBeWrittenSnapsBackToIt) {
    // The signal lets a list move its highlight back: the model's selection never changed, so a
    // view that has already moved would otherwise disagree with it.
    QSignalSpy restored(review.get(), &OcrReviewModel::selectionRestored);
    const std::uint64_t before = revision();
    review->setText(" ");
    review->select(stored(3, 0).id);
    EXPECT_EQ(review->selected(), stored(2, 0).id);
    EXPECT_EQ(review->draft()->text, " ");
    EXPECT_EQ(review->error(), OcrReviewModel::invalidLine);
    EXPECT_EQ(restored.count(), 1);
    EXPECT_EQ(revision(), before);

    // Done tries the same write as a selection change, and a refused write keeps the sheet open.
    review->done();
    EXPECT_EQ(dismissed, 0) << "Done stays with the error";

    // Once the text is valid, the same selection goes through: the old line is written first, then
    // the draft is replaced by the new line.
    review->setText("Fixed");
    review->select(stored(3, 0).id);
    EXPECT_EQ(review->selected(), stored(3, 0).id);
    EXPECT_EQ(review->draft(), stored(3, 0));
    EXPECT_EQ(review->selectedPage(), 3);
    EXPECT_EQ(review->error(), std::nullopt) << "a write clears the error";
    EXPECT_EQ(stored(2, 0).text, "Fixed");
    // Writing a line also rebuilds its page's text from the lines, joined by line breaks. Index 1
    // is page 2.
    EXPECT_EQ(model.project()->transcript->pages[1].text, "Fixed\nline two");
}

TEST_F(OcrReviewModelTest, TheCopyNeedsEveryLineConfirmedAndEditingOpen) {
    // Gives the engine double a finished copy to return; it is used only by the last call of this
    // test.
    PDFInspection copied = PDFInspection::emptyState();
    engine.copied.emplace(SharedBytes(byteView(std::string("%PDF-1.7 copy"))), copied);
    EXPECT_FALSE(review->canCreate());
    // The call checks the rule itself and does not rely on a disabled button: it reports the
    // error, starts no job and leaves the sheet open.
    review->createSearchableCopy();
    EXPECT_EQ(review->error(), OcrReviewModel::unconfirmedLines);
    EXPECT_EQ(dismissed, 0);
    EXPECT_FALSE(model.busy());

    for (const OcrReviewModel::Entry& entry : review->lines()) {
        // Moving on after a confirm writes nothing, because the draft is unchanged, so the earlier
        // confirmations survive. Even at the last line, with 2 of 3 confirmed, the copy is still
        // refused.
        review->select(entry.line.id);
        EXPECT_FALSE(review->canCreate());
        review->confirm();
    }
    EXPECT_TRUE(review->canCreate());
    EXPECT_EQ(review->summary().substr(0, 6), "3 of 3");
    // The last line is still selected, so this drops the count to 2 of 3 and the confirm below
    // restores it.
    review->saveUnreviewed();
    EXPECT_FALSE(review->canCreate()) << "one line written unconfirmed";
    review->confirm();
    // All lines are confirmed here, so the refusal can only come from the agent holding control.
    model.setAgentControlEnabled(true);
    EXPECT_FALSE(review->canCreate());
    model.setAgentControlEnabled(false);

    const Uuid source = model.project()->id;
    review->createSearchableCopy();
    // The sheet closes as soon as the job starts, while the model is still busy copying.
    EXPECT_EQ(dismissed, 1);
    EXPECT_TRUE(model.busy());
    // Runs the job to its end; only then is the new project open.
    settle();
    EXPECT_NE(model.project()->id, source) << "the copy opened as a new project";
}

TEST_F(OcrReviewModelTest, AnEmptyTranscriptHasNothingToSelectOrCopy) {
    openTranscript({ocrPage(1, {})});
    EXPECT_TRUE(review->lines().empty());
    EXPECT_EQ(review->selected(), std::nullopt);
    EXPECT_EQ(review->draft(), std::nullopt);
    // With no line to select, the page still comes from the transcript: its one recognised page.
    EXPECT_EQ(review->selectedPage(), 1);
    EXPECT_EQ(review->summary().substr(0, 23), "0 of 0 lines confirmed ");
    // A plain "every line is confirmed" test is true for an empty list, so having no lines must be
    // refused separately.
    EXPECT_FALSE(review->canCreate());
    // Without a draft the text has nowhere to go and is ignored, so Done finds nothing to write
    // and closes.
    review->setText("nothing to type into");
    review->done();
    EXPECT_EQ(dismissed, 1);
}

TEST_F(OcrReviewModelTest, PercentagesShowOneDecimalAndReadTheLocalesNumbers) {
    // Both locales are passed in explicitly, so the results do not depend on the machine's
    // default.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    EXPECT_EQ(OcrReviewModel::percentText(0.125, english), "12.5");
    EXPECT_EQ(OcrReviewModel::percentText(0.125, german), "12,5");
    // 0.12345 is 12.345 percent, shown with one decimal as 12.3.
    EXPECT_EQ(OcrReviewModel::percentText(0.12345, english), "12.3");
    EXPECT_EQ(OcrReviewModel::percentText(1, english), "100.0");
    // Surrounding spaces are ignored, so " 7 " gives 0.07. Grouping signs are refused: the point
    // in German "12.5" and the comma in English "1,250" separate thousands, and skipping them
    // would turn 12.5 into 125. Empty or unreadable text gives no value, which differs from zero.
    const struct {
        const char* typed;
        const QLocale& locale;
        std::optional<double> fraction;
    } rows[] = {
        {"12.5", english, 0.125},         {"12,5", german, 0.125},
        {" 7 ", english, 0.07},           {"12.5", german, std::nullopt},
        {"1,250", english, std::nullopt}, {"", english, std::nullopt},
        {"abc", english, std::nullopt},
    };
    for (const auto& row : rows)
        EXPECT_EQ(OcrReviewModel::percentFraction(row.typed, row.locale), row.fraction)
            << row.typed << " in " << row.locale.name().toStdString();
}

TEST_F(OcrReviewModelTest, AClaimedPdfaConformanceIsNamed) {
    LocalProject project = *model.project();
    PDFInspection inspection = *project.inspection;
    // The sentence names the claim by its last field, the full form "PDF/A-2b".
    inspection.pdfaClaim = PDFAClaim{2, "b", "2b", "PDF/A-2b"};
    project.inspection = std::move(inspection);
    // Only the project is reopened. The `review` made in SetUp stays, so its answer must come from
    // the inspection of the project open now.
    openStored(project);
    EXPECT_EQ(review->pdfaLine(),
              "This PDF claims PDF/A-2b. A searchable copy adds fonts and text, which can "
              "invalidate that claim. The copy is checked when you validate it.");
}

// The fix queue's text issue leads to the review once recognised lines wait for it.
TEST_F(OcrReviewModelTest, TheFixQueuesTextIssueOpensTheReviewOfRecognisedLines) {
    // The fixture's recognised lines are all unconfirmed, so the issue leads to the review and not
    // to the tools.
    model.open(FixTool::tools("Text"));
    EXPECT_TRUE(model.showOCR());
    EXPECT_FALSE(model.showTools());
    // Cleared by hand so that the check below cannot see the flag left from this half.
    model.setShowOCR(false);

    // A recognised page without lines leaves nothing to review, so the same issue falls back to
    // the Text tab of the tools.
    openTranscript({ocrPage(1, {})});
    model.open(FixTool::tools("Text"));
    EXPECT_FALSE(model.showOCR());
    EXPECT_TRUE(model.showTools());
    EXPECT_EQ(model.toolsTab(), "Text");
}

} // namespace
} // namespace pelorin::test
