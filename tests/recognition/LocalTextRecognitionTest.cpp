/*
 * Runs local text recognition over a scripted FakeDocument and checks the transcript, the progress
 * reports and the failures. fakeServices gives the run page sources and recognizers that all share
 * that one document: they take page text, findings, delays and failures from it and count in its
 * atomic members what was opened, rendered and read. The fixture's run adds a fixed clock, a
 * cancellation flag and a progress log that lasts for the whole test, so a second run in the same
 * test adds to the first one's entries.
 */
#include "core/recognition/LocalTextRecognition.h"

#include "core/base/CancellationError.h"
#include "core/base/Hashing.h"
#include "core/bridge/CancellationFlag.h"
#include "core/recognition/TesseractRecognizer.h"

#include "tests/recognition/RecognitionFakes.h"
#include "tests/support/Sentence.h"

#include <gtest/gtest.h>

#include <utility>

namespace pelorin {
namespace {

using test::FakeDocument;
using test::fakePage;

// The fakes take their pages from the FakeDocument, so these bytes matter only for the hash in the
// transcript.
const auto sourceBytes = byteView("%PDF-1.7 fake document");

// A line across the top half of a 200 by 100 pixel bitmap.
RecognizedLine found(std::string text, float confidence) {
    // The box is left 20, top 10, right 120, bottom 50, in pixels from the top left; confidence is
    // a percentage.
    return {std::move(text), confidence, 20, 10, 120, 50};
}

// Each case runs on one thread and on several, which must look the same to the caller.
class Recognition : public testing::TestWithParam<std::size_t> {
protected:
    // The progress log has no lock, so recognize must make these calls one at a time, also when
    // several threads work on pages.
    LocalTranscript run(FakeDocument& document, bool forceOCR = false) {
        return LocalTextRecognition::recognize(
            test::fakeServices(document, GetParam(), clock), sourceBytes, forceOCR, flag,
            [this](int page, int count) { progress.emplace_back(page, count); });
    }

    TestClock clock{Date(750'000'000)};
    CancellationFlag flag;
    std::vector<std::pair<int, int>> progress;
};

// An ideographic space (U+3000) is white space too, so page 2 counts as having no text and is
// recognised. Text that a page does carry is kept exactly, with its spaces and line break.
TEST_P(Recognition, keepsPagesWithTextAndRecognisesTheOthers) {
    FakeDocument document;
    document.pages = {
        fakePage(" Page one\ttext \n", {found("Never read", 90)}),
        fakePage(" \n\t\u3000",
                 {found("Scanned line\n", 87.5F), found(" \n", 99), found("Next", 120)}),
        fakePage(""),
    };
    const auto transcript = run(document);

    EXPECT_EQ(transcript.sourceSHA256, sha256(sourceBytes));
    EXPECT_EQ(transcript.createdAt, clock.now());
    ASSERT_EQ(transcript.pages.size(), 3u);
    const auto& text = transcript.pages[0];
    EXPECT_EQ(text.page, 1);
    EXPECT_EQ(text.text, " Page one\ttext \n");
    EXPECT_EQ(text.method, "PDF text extraction");
    EXPECT_FALSE(text.minimumConfidence);
    EXPECT_FALSE(text.lines);
    EXPECT_FALSE(text.positionVersion);

    const auto& scanned = transcript.pages[1];
    EXPECT_EQ(scanned.page, 2);
    EXPECT_EQ(scanned.text, "Scanned line\nNext");
    EXPECT_EQ(scanned.method, "Tesseract on-device OCR");
    // The lowest confidence among the kept lines: 87.5 gives 0.875, and 120 is held to 1. The
    // blank line is left out of both the text and this minimum.
    EXPECT_EQ(scanned.minimumConfidence, 0.875F);
    ASSERT_TRUE(scanned.lines);
    ASSERT_EQ(scanned.lines->size(), 2u);
    EXPECT_EQ((*scanned.lines)[0].text, "Scanned line");
    EXPECT_EQ((*scanned.lines)[1].confidence, 1.0F);
    EXPECT_EQ(scanned.positionVersion, 1);

    const auto& empty = transcript.pages[2];
    EXPECT_EQ(empty.text, "");
    EXPECT_EQ(empty.method, "Tesseract on-device OCR");
    EXPECT_FALSE(empty.minimumConfidence);
    // An empty list means the page was read and nothing was found; a page kept for its own text
    // has no list at all.
    EXPECT_EQ(empty.lines, std::vector<OCRLine>{});
    EXPECT_EQ(empty.positionVersion, 1);
    // Page 1 is never rendered, which spares the costly step for pages that carry text.
    EXPECT_EQ(document.rendered, 2);
}

TEST_P(Recognition, recognisesEveryPageWhenForced) {
    FakeDocument document;
    document.pages = {fakePage("Text one", {found("Seen one", 50)}), fakePage("Text two")};
    const auto transcript = run(document, true);
    ASSERT_EQ(transcript.pages.size(), 2u);
    for (const auto& page : transcript.pages) {
        EXPECT_EQ(page.method, "Tesseract on-device OCR");
    }
    EXPECT_EQ(transcript.pages[0].text, "Seen one");
    // The page's own text is no fallback: when forced recognition finds nothing, the page ends up
    // empty.
    EXPECT_EQ(transcript.pages[1].text, "");
}

TEST_P(Recognition, takesOneToAThousandPagesAndReportsProgressBeforeEach) {
    for (std::size_t count : {0u, 1'001u}) {
        FakeDocument document;
        document.pages.resize(count, fakePage("Text"));
        EXPECT_EQ(test::sentenceOf([&] { run(document); }),
                  "The PDF could not be opened for local text recognition.")
            << count;
        // Both counts are refused before any progress, which also leaves the shared log empty for
        // the count of 1,000 below.
        EXPECT_TRUE(progress.empty()) << count;
    }
    FakeDocument document;
    document.pages.resize(1'000, fakePage("Text"));
    EXPECT_EQ(run(document).pages.size(), 1'000u);
    ASSERT_EQ(progress.size(), 1'000u);
    // Reports come in page order on four threads as well, whichever page finishes first.
    for (std::size_t i = 0; i < progress.size(); ++i) {
        EXPECT_EQ(progress[i], std::pair(static_cast<int>(i) + 1, 1'000));
    }
}

TEST_P(Recognition, cancelsBeforeAnyPageAndAfterTheLast) {
    FakeDocument document;
    document.pages = {fakePage("Text"), fakePage(""), fakePage("", {found("Last", 80)})};
    flag.cancel();
    EXPECT_THROW(run(document), CancellationError);
    EXPECT_TRUE(progress.empty());

    // The fixture's flag is already cancelled, so the second half needs one of its own.
    CancellationFlag lastPage;
    // The hook gets the page from 0, so 2 is the last. No later page is left to notice this
    // cancel, yet the run must throw instead of returning a finished transcript.
    document.whileRecognizing = [&](std::size_t page) {
        if (page == 2) {
            lastPage.cancel();
        }
    };
    EXPECT_THROW(LocalTextRecognition::recognize(test::fakeServices(document, GetParam()),
                                                 sourceBytes, false, lastPage, {}),
                 CancellationError);
}

TEST_P(Recognition, aCancelEndsThePagesInFlightWithoutWaitingForThem) {
    FakeDocument document;
    document.pages.resize(4, fakePage(""));
    for (auto& page : document.pages) {
        // The fake recognizer looks at the flag every millisecond while it waits. If the cancel
        // did not reach a page in flight, the test would hang for ten minutes.
        page.recognizing = std::chrono::minutes(10);
    }
    document.whileRecognizing = [this](std::size_t page) {
        if (page == 0) {
            flag.cancel();
        }
    };
    EXPECT_THROW(run(document), CancellationError);
}

TEST_P(Recognition, endsWithTheFirstFailureInPageOrderUnchanged) {
    FakeDocument document;
    document.pages = {fakePage("Text"), fakePage(""), fakePage(""),
                      fakePage("", {found("Never", 50)})};
    // Page 2 fails later than page 3 when they run at once.
    document.pages[1].recognizeFailure = TesseractRecognizer::unreadable;
    // On four threads page 3 fails at once and page 2 some 50 ms later. Page 2 must still win, so
    // the sentence does not depend on timing.
    document.pages[1].recognizing = std::chrono::milliseconds(50);
    document.pages[2].renderFailure = "This page could not be rendered.";
    EXPECT_EQ(test::sentenceOf([&] { run(document); }), TesseractRecognizer::unreadable);
    // On four threads later pages may have begun before the failure, so their number is not fixed.
    if (GetParam() == 1) {
        // Working page after page, nothing after the failing page is begun.
        EXPECT_EQ(progress.size(), 2u);
    }

    document.pages[1].recognizeFailure.reset();
    EXPECT_EQ(test::sentenceOf([&] { run(document); }), "This page could not be rendered.");
}

TEST_P(Recognition, usesOneSourceAndEngineForEachThreadAndBoundsThePagesInFlight) {
    FakeDocument document;
    for (int i = 0; i < 12; ++i) {
        document.pages.push_back(fakePage("", {found("Line", 70)}));
        document.pages.back().recognizing = std::chrono::milliseconds(5);
    }
    const auto transcript = run(document);
    ASSERT_EQ(transcript.pages.size(), 12u);
    // Pages may finish in any order, but each result must stand at its own page's place.
    for (std::size_t i = 0; i < transcript.pages.size(); ++i) {
        EXPECT_EQ(transcript.pages[i].page, static_cast<std::int64_t>(i) + 1);
    }
    // Upper limits, since a thread that gets no page need not open anything. With one thread, the
    // source that counts the pages must also be the one that reads them.
    EXPECT_LE(document.sourcesOpened, static_cast<int>(GetParam()));
    EXPECT_LE(document.recognizersMade, static_cast<int>(GetParam()));
    EXPECT_LE(document.mostRecognizingAtOnce, static_cast<int>(GetParam()));
}

TEST_P(Recognition, makesNoEngineForADocumentWithText) {
    FakeDocument document;
    document.pages = {fakePage("One"), fakePage("Two")};
    // Built by hand so that making a recognizer fails: the first run passes only if none is made
    // before a page needs it.
    const RecognitionServices services{
        [&document] { return std::make_unique<test::FakePageSource>(document); },
        []() -> std::unique_ptr<TextRecognizer> {
            throw LocalError(TesseractRecognizer::unavailable);
        },
        GetParam()};
    EXPECT_EQ(LocalTextRecognition::recognize(services, sourceBytes, false, flag, {}).pages.size(),
              2u);
    // One page without text is enough to call the failing factory, and its sentence reaches the
    // caller.
    document.pages[1].text = "";
    EXPECT_EQ(test::sentenceOf(
                  [&] { LocalTextRecognition::recognize(services, sourceBytes, false, flag, {}); }),
              TesseractRecognizer::unavailable);
}

TEST_P(Recognition, givesNewLineIdentitiesOnEveryRun) {
    FakeDocument document;
    document.pages = {fakePage("", {found("Line", 70)})};
    const auto first = run(document);
    const auto second = run(document);
    EXPECT_EQ(first.sourceSHA256, second.sourceSHA256);
    // Bytes, page and clock are the same in both runs, so the ID is not derived from them and
    // cannot match lines across runs.
    EXPECT_NE(first.pages[0].lines->at(0).id, second.pages[0].lines->at(0).id);
}

TEST(RecognitionLimits, allowTwentyMillionCharactersOfText) {
    CancellationFlag flag;
    const auto run = [&](FakeDocument& document) {
        return LocalTextRecognition::recognize(test::fakeServices(document, 2), sourceBytes, false,
                                               flag, {});
    };
    // "e" with a combining acute accent: one character of three bytes.
    std::string half;
    for (int i = 0; i < 10'000'000; ++i) {
        half += "e\u0301";
    }
    // Two pages of 10 million characters reach the limit exactly, though they hold 40 million code
    // points and 60 million bytes. The limit applies to the pages together, so one more character
    // on either is too many.
    FakeDocument document;
    document.pages = {fakePage(half), fakePage(half)};
    EXPECT_EQ(run(document).pages.size(), 2u);

    document.pages[1].text += "x";
    EXPECT_EQ(test::sentenceOf([&] { run(document); }),
              "The recognized text exceeds this version's size limit.");
}

INSTANTIATE_TEST_SUITE_P(Threads, Recognition, testing::Values(1u, 4u),
                         [](const auto& threads) { return std::to_string(threads.param); });

} // namespace
} // namespace pelorin
