// Recognition with the real page layer and Tesseract, on small scans made in the test, inside a
// Qt application as the program runs it (Qt sets the process locale from the environment).
#include "core/recognition/LocalTextRecognition.h"

#include "core/base/CancellationError.h"
#include "core/bridge/CancellationFlag.h"
#include "core/pdf/PDFDocument.h"
#include "core/pdf/PageRenderer.h"
#include "core/recognition/LocalImageAnalysis.h"
#include "core/recognition/PDFPageSource.h"
#include "core/recognition/TesseractRecognizer.h"

#include "tests/support/FixtureDocument.h"
#include "tests/support/PdfFixture.h"
#include "tests/support/Sentence.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestPaths.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace pelorin {
namespace {

// Both lines are drawn on the scan and also form the expected text, so the picture and the
// comparison change together.
constexpr const char* firstLine = "The quick brown fox";
constexpr const char* secondLine = "jumps over the lazy dog";

// A 400 by 300 point page showing two lines of 28 pt text at its top, rendered at 3 pixels per
// point and kept only as a grey image: a scan without text. Turned, the page is stored on its
// side with /Rotate 90, so that it reads upright only as displayed.
Bytes scan(bool turned) {
    // This page serves only to be rendered. Its pixels go into a second document, so the returned
    // PDF holds no text that extraction could find. The first baseline lies at 262 points and the
    // second 40 lower, at 222.
    test::FixtureDocument text;
    text.addPage({std::string("BT /F1 28 Tf 20 262 Td (") + firstLine + ") Tj 0 -40 Td (" +
                  secondLine + ") Tj ET"},
                 text.resources(), "<< /MediaBox [0 0 400 300] >>");
    PDFDocument rendered(SharedBytes(text.bytes()));
    const auto bitmap = PageRenderer::render(rendered, 0, RenderOptions::atScale(3));
    std::string grey;
    // The bitmap has four bytes to a pixel, and the first of them serves as the grey value, which
    // is enough for a page without colour. At 3 pixels per point the page gives 1200 by 900
    // pixels, so 1,080,000 grey bytes.
    for (std::size_t pixel = 0; pixel < bitmap.rgba.size(); pixel += 4) {
        grey += static_cast<char>(bitmap.rgba[pixel]);
    }

    test::FixtureDocument scanned;
    // Width and height come from the bitmap because the grey bytes carry no row marks: a PDF
    // reader cuts them into rows by these numbers.
    auto image = scanned.addStream(grey, "<< /Type /XObject /Subtype /Image /Width " +
                                             std::to_string(bitmap.width) + " /Height " +
                                             std::to_string(bitmap.height) +
                                             " /ColorSpace /DeviceGray /BitsPerComponent 8 >>");
    auto resources = scanned.parse("<< /XObject << >> >>");
    resources.getKey("/XObject").replaceKey("/Im0", image);
    if (turned) {
        // The matrix sends the image's lower left corner to (300, 0), its lower right to (300,
        // 400) and its upper left to (0, 0), so the lines run up the page with the image's top at
        // the left edge. /Rotate 90 turns the page clockwise for display, which brings that edge
        // to the top and makes the page 400 by 300 points again.
        scanned.addPage({"q 0 400 -300 0 300 0 cm /Im0 Do Q"}, resources,
                        "<< /MediaBox [0 0 300 400] /Rotate 90 >>");
    } else {
        // An image fills the unit square, which this matrix stretches over the whole page.
        scanned.addPage({"q 400 0 0 300 0 0 cm /Im0 Do Q"}, resources,
                        "<< /MediaBox [0 0 400 300] >>");
    }
    return scanned.bytes();
}

// Creates one Qt application before the first test of the suite and deletes it after the last,
// since Qt allows only one at a time. The tests share nothing else.
class TesseractRecognition : public testing::Test {
protected:
    static void SetUpTestSuite() { application = new QCoreApplication(argc, argv); }
    static void TearDownTestSuite() {
        delete application;
        application = nullptr;
    }

    // The flag is never cancelled here, so a run ends either with a transcript or with the
    // exception of a refusal.
    static LocalTranscript recognize(const Bytes& pdf, bool forceOCR = false) {
        CancellationFlag flag;
        return LocalTextRecognition::recognize(pdf, forceOCR, flag, {});
    }

    // QCoreApplication keeps a reference to argc and uses argv for as long as it lives, so both
    // must outlast it and cannot be locals of SetUpTestSuite. The name is a char array because
    // argv takes pointers to writable characters.
    static inline int argc = 1;
    static inline char name[] = "test_recognition";
    static inline char* argv[] = {name, nullptr};
    static inline QCoreApplication* application = nullptr;
};

TEST_F(TesseractRecognition, readsTheLinesOfAScanWithTheirPlaceAndConfidence) {
    const auto transcript = recognize(scan(false));
    ASSERT_EQ(transcript.pages.size(), 1u);
    const auto& page = transcript.pages[0];
    EXPECT_EQ(page.method, "Tesseract on-device OCR");
    EXPECT_EQ(page.text, std::string(firstLine) + "\n" + secondLine);
    ASSERT_TRUE(page.lines);
    ASSERT_EQ(page.lines->size(), 2u);
    const auto& top = page.lines->front();
    // Places are fractions of the page with y measured from the bottom. The top of the first line
    // is expected 12 points below the page's upper edge, at 1 - 12 / 300 = 0.96; the tolerance of
    // 0.03 is 9 points.
    EXPECT_NEAR(top.y + top.height, 1 - 12.0 / 300, 0.03);
    EXPECT_NEAR(top.x, 20.0 / 400, 0.02);
    EXPECT_GT(top.y, page.lines->back().y);
    for (const auto& line : *page.lines) {
        EXPECT_GE(line.confidence, 0.5F);
        EXPECT_LE(line.confidence, 1.0F);
    }
    // The page is only as sure as its least sure line.
    EXPECT_EQ(page.minimumConfidence,
              std::min(page.lines->front().confidence, page.lines->back().confidence));
}

TEST_F(TesseractRecognition, readsATurnedPageUpright) {
    const auto transcript = recognize(scan(true));
    ASSERT_EQ(transcript.pages.size(), 1u);
    EXPECT_EQ(transcript.pages[0].text, std::string(firstLine) + "\n" + secondLine);
    // Shows that places refer to the page as displayed: there the first baseline lies at 262 /
    // 300, about 0.87. A correct text alone would not prove this.
    EXPECT_GT(transcript.pages[0].lines->front().y, 0.8);
}

TEST_F(TesseractRecognition, keepsTheTextOfTextPagesUnlessForced) {
    const auto transcript = recognize(test::PdfFixture::untaggedText(2));
    ASSERT_EQ(transcript.pages.size(), 2u);
    // The second page is the one compared, so each page must have kept its own text.
    EXPECT_EQ(transcript.pages[1].method, "PDF text extraction");
    EXPECT_EQ(transcript.pages[1].text, "Page 2\nThe quick brown fox jumps over the lazy dog.\n"
                                        "Pack my box with five dozen liquor jugs.");

    // The same kind of page goes through OCR once forced. Only a phrase is looked for, as
    // recognition need not return every character exactly.
    const auto forced = recognize(test::PdfFixture::untaggedText(1), true);
    EXPECT_EQ(forced.pages[0].method, "Tesseract on-device OCR");
    EXPECT_NE(forced.pages[0].text.find("quick brown fox"), std::string::npos);
}

TEST_F(TesseractRecognition, stopsAPageOfACancelledRunAndThenReadsTheNext) {
    PDFPageSource pages(SharedBytes(scan(false)));
    const RecognitionImage image = pages.image(0);
    TesseractRecognizer recognizer({"eng"});
    CancellationFlag cancelled;
    cancelled.cancel();
    // The recognizer must be usable again after the exception: the next read goes to the same
    // object with the same image and has to find both lines.
    EXPECT_THROW(recognizer.read(image, cancelled), CancellationError);
    const CancellationFlag running;
    EXPECT_EQ(recognizer.read(image, running).size(), 2u);
}

TEST_F(TesseractRecognition, saysWhatItCannotOpenOrRender) {
    // Bytes that are no PDF and no bytes at all give the same sentence.
    for (const auto& bytes : {test::PdfFixture::notPdf(), test::PdfFixture::empty()}) {
        EXPECT_EQ(test::sentenceOf([&] { recognize(bytes); }),
                  "The PDF could not be opened for local text recognition.");
    }
    // This document opens, so the refusal comes from the page itself, whose media box is 100
    // points wide and 0 high.
    test::FixtureDocument flat;
    flat.addPage({""}, flat.resources(), "<< /MediaBox [0 0 100 0] >>");
    EXPECT_EQ(test::sentenceOf([&] { recognize(flat.bytes()); }), "A page has an invalid size.");
}

TEST_F(TesseractRecognition, saysWhenTheLanguageDataIsMissing) {
    // An empty folder in place of the usual data location makes even English unavailable.
    const test::TemporaryFolder noData;
    EXPECT_EQ(test::sentenceOf([&] { TesseractRecognizer({"eng"}, noData.path()); }),
              "On-device text recognition is unavailable because its language data is missing. "
              "Your saved work is intact.");
    // Languages whose data is not installed give way to the next choice.
    EXPECT_NO_THROW(TesseractRecognizer({"xx_not_installed", "eng"}));
}

TEST_F(TesseractRecognition, findsThePrintedWordsOfAFigure) {
    // A conference logo that fills the width of a 612 by 792 point page, placed (as the engine
    // reports it) from 235.66 to 556.34 points up; beside its coloured squares it prints
    // "PDF Days Europe 2020".
    std::ifstream file(test::corpusFolder() / "pdfua1" / "7.20-t02-pass-a.pdf", std::ios::binary);
    const Bytes pdf{std::istreambuf_iterator<char>(file), {}};
    ImageRegion logo;
    logo.id = "logo";
    logo.page = 1;
    // Left, bottom, right and top in points: the full width of 612 and a height of 320.68.
    logo.bounds = {0, 235.66, 612, 556.34};
    logo.pageSize = {612, 792};

    const auto analyses = LocalImageAnalysis::analyze(pdf, {logo}, true, [] {}, {});
    ASSERT_EQ(analyses.size(), 1u);
    const auto& analysis = analyses[0];
    EXPECT_EQ(analysis.regionID, "logo");
    // The squares beside the words make the engine less sure of some lines, so every line
    // found counts here, whatever its confidence.
    std::string found;
    for (const auto& line : analysis.lines) {
        // The bar keeps neighbouring lines apart, so "PDF Days" must stand within one line and
        // cannot be pieced together from two.
        found += line.text + "|";
        EXPECT_GE(line.confidence, 0.0F) << line.text;
        EXPECT_LE(line.confidence, 1.0F) << line.text;
    }
    for (const char* word : {"PDF Days", "Europe", "2020"}) {
        EXPECT_NE(found.find(word), std::string::npos) << word << " in " << found;
    }
    // Only the bar was added between lines, so a line break here could only come from inside a
    // line's own text.
    EXPECT_EQ(found.find('\n'), std::string::npos) << found;
    EXPECT_TRUE(analysis.containsText());
    EXPECT_TRUE(analysis.labels.empty()); // this computer's classifier names nothing
}

TEST(TesseractLanguages, useEnglishUnlessTheSettingNamesLanguages) {
    using Choices = std::vector<std::string>;
    // A null pointer stands for a setting that is not there.
    EXPECT_EQ(TesseractRecognizer::languageChoices(nullptr), Choices{"eng"});
    EXPECT_EQ(TesseractRecognizer::languageChoices("eng"), Choices{"eng"});
    // Joined languages stay one choice, with plain English after it as the fallback; "eng" alone
    // is not listed twice. The extra parentheses keep the macro from splitting its arguments at
    // the comma.
    EXPECT_EQ(TesseractRecognizer::languageChoices("deu+eng"), (Choices{"deu+eng", "eng"}));
    EXPECT_EQ(TesseractRecognizer::languageChoices("chi_sim"), (Choices{"chi_sim", "eng"}));
    // A setting with an empty part around a plus sign, or with a dot, slash or space, is dropped
    // whole: "deu+" does not become "deu".
    for (const char* refused : {"", "+", "deu+", "+deu", "deu++eng", "../eng", "/tmp/x", "de u"}) {
        EXPECT_EQ(TesseractRecognizer::languageChoices(refused), Choices{"eng"}) << refused;
    }
}

} // namespace
} // namespace pelorin
