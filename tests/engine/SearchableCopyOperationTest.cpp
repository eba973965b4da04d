#include "tests/engine/OperationJob.h"

#include "core/base/Hashing.h"
#include "core/base/Text.h"
#include "core/model/LocalTranscript.h"
#include "core/model/PDFInspection.h"
#include "core/pdf/ContentCollector.h"
#include "core/pdf/OCRLayer.h"
#include "core/pdf/PDFDocument.h"
#include "core/pdf/PageText.h"
#include "engine/ops/DisplayedPage.h"
#include "tests/support/ContentStream.h"
#include "tests/support/FixtureDocument.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace pelorin {
namespace {

using test::ContentStream;
using test::FixtureDocument;
using test::PdfFixture;

// Five pages with one line of text each. The first four are turned by 0, 90, 180 and 270 degrees
// and draw their line turned back, so that it reads upright on the displayed page as on a
// scan; the last has an offset crop box and content that ends on a transformation it never
// restores.
Bytes turnedPages() {
    FixtureDocument document;
    const char* textMatrices[] = {"1 0 0 1", "0 1 -1 0", "-1 0 0 -1", "0 -1 1 0"};
    for (const int quarter : {0, 1, 2, 3}) {
        auto page = document.addPage();
        page.replaceKey("/Rotate", QPDFObjectHandle::newInteger(90 * quarter));
        page.replaceKey("/Contents",
                        document.addStream(std::string("BT /F1 14 Tf ") + textMatrices[quarter] +
                                           " 300 400 Tm (Visible words " +
                                           std::to_string(90 * quarter) + ") Tj ET"));
    }
    auto offset =
        document.addPage(ContentStream().text(150, 700, 14, "Offset words"), {100, 100, 695, 942});
    offset.replaceKey("/CropBox",
                      QPDFObjectHandle::newArray(FixtureDocument::Rectangle{120, 120, 675, 922}));
    offset.replaceKey("/Contents",
                      QPDFObjectHandle::newArray(
                          {offset.getKey("/Contents"), document.addStream("2 0 0 2 30 30 cm")}));
    return document.bytes();
}

// A reviewed recognised line over each visible line, as the recogniser reads the displayed page.
LocalTranscript transcriptOver(const Bytes& source) {
    PDFDocument document{SharedBytes(source)};
    std::vector<TranscriptPage> pages;
    for (std::size_t i = 0; i < document.pageCount(); ++i) {
        const engine::DisplayedPage shown(ContentCollector::collect(document, i));
        const auto size = shown.size();
        std::vector<OCRLine> lines;
        for (const auto& line : PageText::lines(document, i)) {
            const auto box = shown.bounds(line.box);
            lines.push_back(OCRLine::make("Recognised " + line.text, box[0] / size[0],
                                          box[1] / size[1], (box[2] - box[0]) / size[0],
                                          (box[3] - box[1]) / size[1], 0.9f));
            lines.back().reviewed = true;
        }
        pages.push_back(TranscriptPage::make(static_cast<std::int64_t>(i) + 1, "",
                                             TranscriptPage::recognisedMethod, 0.9f, lines));
    }
    return LocalTranscript::make(sha256(source), std::move(pages));
}

bool inside(double x, double y, const PageRect& box) {
    return x >= box.x0 && x <= box.x1 && y >= box.y0 && y <= box.y1;
}

class SearchableCopyOperation : public test::OperationJob {
protected:
    std::string request(const Bytes& source) {
        return R"({"operation":"searchable_copy","source_sha256":")" + sha256(source) + "\"}";
    }
    Bytes candidate() {
        std::ifstream file(folder / "candidate.pdf", std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(file), {});
    }
};

TEST_F(SearchableCopyOperation, LaysTheRecognisedTextOnTheVisibleWords) {
    const auto source = turnedPages();
    write(source);
    write(OCRLayer::make(source, transcriptOver(source)), "ocr-layer.pdf");
    const auto inspection = result<PDFInspection>(request(source));
    const auto copy = candidate();
    EXPECT_EQ(inspection.sha256, sha256(copy));
    EXPECT_EQ(inspection.pageCount, 5);

    PDFDocument original{SharedBytes(source)};
    PDFDocument searchable{SharedBytes(copy)};
    for (std::size_t i = 0; i < 5; ++i) {
        const auto visible = PageText::lines(original, i).at(0);
        std::string shown;
        std::string hidden;
        std::optional<PageRect> hiddenBox;
        for (const auto& line : PageText::lines(searchable, i)) {
            for (const auto& span : line.spans) {
                (span.invisible ? hidden : shown) +=
                    line.text.substr(span.begin, span.end - span.begin);
                if (span.invisible) {
                    hiddenBox = hiddenBox ? unite(*hiddenBox, span.box) : span.box;
                }
            }
        }
        EXPECT_EQ(Text::trim(shown), visible.text) << "page " << i + 1;
        EXPECT_EQ(Text::trim(hidden), "Recognised " + visible.text) << "page " << i + 1;
        ASSERT_TRUE(hiddenBox) << "page " << i + 1;
        EXPECT_TRUE(inside((hiddenBox->x0 + hiddenBox->x1) / 2, (hiddenBox->y0 + hiddenBox->y1) / 2,
                           visible.box))
            << "page " << i + 1;
    }
}

TEST_F(SearchableCopyOperation, RefusesALayerOrSourceThatDoesNotFit) {
    const auto source = turnedPages();
    const auto layer = OCRLayer::make(source, transcriptOver(source));
    const auto other = PdfFixture::untaggedText(5);
    struct Case {
        const char* name;
        Bytes source;
        std::optional<Bytes> layer;
        std::string request;
    };
    const Case cases[] = {
        {"another source", other, layer, request(source)},
        {"no layer", source, std::nullopt, request(source)},
        {"layer not a PDF", source, PdfFixture::notPdf(), request(source)},
        {"layer of other pages", source, PdfFixture::untaggedText(2), request(source)},
        {"no identity", source, layer, R"({"operation":"searchable_copy"})"},
    };
    for (const auto& row : cases) {
        std::filesystem::remove(folder / "ocr-layer.pdf");
        write(row.source);
        if (row.layer) {
            write(*row.layer, "ocr-layer.pdf");
        }
        const auto answered = reply<PDFInspection>(row.request);
        EXPECT_FALSE(answered.ok) << row.name;
        EXPECT_TRUE(answered.error.value_or("").ends_with("Your document is intact."))
            << row.name << ": " << answered.error.value_or("");
        EXPECT_FALSE(std::filesystem::exists(folder / "candidate.pdf")) << row.name;
    }
}

} // namespace
} // namespace pelorin
