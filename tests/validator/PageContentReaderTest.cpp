#include "validator/CheckedDocument.h"
#include "validator/ReportWriter.h"
#include "validator/ValidatorFailure.h"

#include "tests/support/PdfFixture.h"
#include "tests/validator/ValidatorTesting.h"

#include <gtest/gtest.h>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <functional>
#include <string>
#include <vector>

namespace pelorin::validator {
namespace {

using test::PdfFixture;

std::filesystem::path written(const Bytes& bytes) {
    const std::filesystem::path path = std::filesystem::path(testing::TempDir()) /
                                       ("page-reader-" + std::to_string(getpid()) + ".pdf");
    PdfFixture::write(bytes, path);
    return path;
}

// The report as written, or the sentence that says why the file could not be checked.
std::string outcome(const std::filesystem::path& path, const char* flavour, int workers) {
    try {
        return ReportWriter::write(
            Validator::validateFile(path.string(), *Flavour::parse(flavour), workers));
    } catch (const ValidatorFailure& failure) {
        return failure.what();
    }
}

// Five untagged pages, the content of the third replaced by `change`.
Bytes withThirdPage(const std::function<QPDFObjectHandle(QPDF&)>& content) {
    return PdfFixture::edited(PdfFixture::untaggedText(5), [&](QPDF& pdf) {
        QPDFObjectHandle page = QPDFPageDocumentHelper(pdf).getAllPages()[2].getObjectHandle();
        page.replaceKey("/Contents", content(pdf));
    });
}

// Forms that each draw the next one four times, twelve deep, drawn by the page.
QPDFObjectHandle formsWithoutEnd(QPDF& pdf) {
    const std::string form = "<< /Type /XObject /Subtype /Form /BBox [0 0 10 10] >>";
    QPDFObjectHandle drawn = newStream(pdf, form, "0 0 m 1 1 l S");
    for (int level = 0; level < 12; ++level) {
        QPDFObjectHandle drawing = newStream(pdf, form, "/F Do /F Do /F Do /F Do");
        drawing.getDict().replaceKey("/Resources", QPDFObjectHandle::parse("<< /XObject << >> >>"));
        drawing.getDict().getKey("/Resources").getKey("/XObject").replaceKey("/F", drawn);
        drawn = drawing;
    }
    QPDFObjectHandle page = QPDFPageDocumentHelper(pdf).getAllPages()[2].getObjectHandle();
    page.getKey("/Resources").replaceKey("/XObject", QPDFObjectHandle::newDictionary());
    page.getKey("/Resources").getKey("/XObject").replaceKey("/F", drawn);
    return newStream(pdf, "<< >>", "/F Do");
}

struct DamagedPage {
    const char* name;
    std::function<QPDFObjectHandle(QPDF&)> content;
    const char* flavour;
    const char* sentence; // nullptr: a report
};

// A page in the middle that cannot be read ends the check with the sentence of a check on one
// thread, whichever thread reads it and whatever the threads read after it; a page whose
// filter no reader knows is skipped and reported.
TEST(PageContentReader, ADamagedPageInTheMiddleGivesTheSameOutcomeOnAnyNumberOfThreads) {
    const DamagedPage cases[] = {
        {"undecodable content",
         [](QPDF& pdf) { return newStream(pdf, "<< /Filter /FlateDecode >>", "not deflated"); },
         "ua1", "The content of page 3 could not be read."},
        {"misspelt filter, PDF/UA",
         [](QPDF& pdf) { return newStream(pdf, "<< /Filter /Flatedecode >>", "0 0 m 1 1 l S"); },
         "ua1", "The content of page 3 could not be read."},
        {"misspelt filter, PDF/A",
         [](QPDF& pdf) { return newStream(pdf, "<< /Filter /Flatedecode >>", "0 0 m 1 1 l S"); },
         "2b", nullptr},
    };
    for (const DamagedPage& c : cases) {
        const std::filesystem::path path = written(withThirdPage(c.content));
        const std::string alone = outcome(path, c.flavour, 1);
        if (c.sentence) {
            EXPECT_EQ(alone, c.sentence) << c.name;
        } else {
            EXPECT_NE(alone.find("<validationReport"), std::string::npos) << c.name << alone;
            EXPECT_EQ(
                CheckedDocument(CheckedDocument::File{path.string(), 8}).content().unreadablePages,
                std::vector<int>{2})
                << c.name;
        }
        for (int workers : {2, 8}) {
            EXPECT_EQ(outcome(path, c.flavour, workers), alone) << c.name << ", " << workers;
        }
    }
}

// The cap on the forms one page draws holds for a page read by another thread. (Reaching it
// takes a while, so it is reached once.)
TEST(PageContentReader, APageThatDrawsFormsWithoutEndEndsTheCheckOnAnyThread) {
    EXPECT_EQ(outcome(written(withThirdPage(&formsWithoutEnd)), "ua1", 8),
              "Page 3 draws more forms, patterns and glyphs than can be checked.");
}

// Page n shows `count` untagged texts and sets `count` rendering intents of its own, and pages
// 2 and 4 save the graphics state five deep: the joined facts reach every cap.
Bytes pagesPastTheCaps(int pages, int count) {
    return PdfFixture::edited(PdfFixture::untaggedText(pages), [&](QPDF& pdf) {
        int number = 0;
        for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(pdf).getAllPages()) {
            ++number;
            std::string content = number % 2 == 0 ? "q q q q q Q Q Q Q Q\n" : "";
            for (int index = 0; index < count; ++index) {
                content += "/Intent" + std::to_string(number) + "x" + std::to_string(index) +
                           " ri BT /F1 12 Tf 72 700 Td (Text) Tj ET\n";
            }
            page.getObjectHandle().replaceKey("/Contents", newStream(pdf, "<< >>", content));
        }
    });
}

std::vector<std::string> contexts(const Findings& findings) {
    std::vector<std::string> kept;
    for (const Finding& finding : findings.kept()) {
        kept.push_back(finding.context);
    }
    return kept;
}

// Findings, rendering intents and the deepest save keep the first ones met in page order, up
// to their caps, as on one thread.
TEST(PageContentReader, JoinsThePagesInPageOrderUpToTheCaps) {
    const std::filesystem::path path = written(pagesPastTheCaps(5, 300));
    const CheckedDocument alone(CheckedDocument::File{path.string(), 1});
    ASSERT_EQ(alone.content().untagged.count(), 1500u);
    ASSERT_EQ(alone.content().untagged.kept().size(), Findings::maximumKept);
    ASSERT_EQ(alone.content().renderingIntents.size(), ContentFacts::maximumRenderingIntents);
    ASSERT_EQ(alone.content().deepestSave, 5);
    for (int workers : {2, 8}) {
        const CheckedDocument shared(CheckedDocument::File{path.string(), workers});
        EXPECT_EQ(shared.content().untagged.count(), alone.content().untagged.count());
        EXPECT_EQ(contexts(shared.content().untagged), contexts(alone.content().untagged));
        EXPECT_EQ(shared.content().renderingIntents, alone.content().renderingIntents);
        EXPECT_EQ(shared.content().deepestSaveContext, alone.content().deepestSaveContext);
        ASSERT_EQ(shared.content().fonts.size(), alone.content().fonts.size());
        EXPECT_EQ(shared.content().fonts.begin()->second.context,
                  alone.content().fonts.begin()->second.context);
        EXPECT_EQ(shared.content().fonts.begin()->second.font.getObjGen(),
                  alone.content().fonts.begin()->second.font.getObjGen());
        EXPECT_EQ(shared.content().fonts.begin()->second.font.getOwningQPDF(), &shared.qpdf());
    }
}

} // namespace
} // namespace pelorin::validator
