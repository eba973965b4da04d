#include "tests/engine/OperationJob.h"

#include "core/model/ReviewRegions.h"
#include "tests/support/ContentStream.h"
#include "tests/support/FixtureDocument.h"
#include "tests/support/StructureTree.h"

#include <gtest/gtest.h>

#include <set>

namespace pelorin {
namespace {

using test::ContentStream;
using test::FixtureDocument;
using test::PdfFixture;

const std::string regionsRequest = R"({"operation":"image_regions"})";

QPDFObjectHandle grayImage(FixtureDocument& document, int width, int height) {
    return document.addStream(std::string(static_cast<std::size_t>(width * height), '\x80'),
                              "<< /Type /XObject /Subtype /Image /Width " + std::to_string(width) +
                                  " /Height " + std::to_string(height) +
                                  " /ColorSpace /DeviceGray /BitsPerComponent 8 >>");
}

// One page per rotation, each drawing a 4 x 3 image into [100 600 150 680] on A4 with a caption
// under it; the last page also has a crop box.
Bytes rotatedImages() {
    FixtureDocument document;
    for (const int rotate : {0, 90, 180, 270, 0}) {
        ContentStream content;
        content.image("Im1", 100, 600, 50, 80).text(100, 580, 12, "Figure 1: the pond");
        content.text(100, 100, 12, "Far away text");
        auto page = document.addPage(content);
        page.replaceKey("/Rotate", QPDFObjectHandle::newInteger(rotate));
        page.getKey("/Resources")
            .replaceKey("/XObject",
                        QPDFObjectHandle::newDictionary({{"/Im1", grayImage(document, 4, 3)}}));
    }
    document.catalog().getKey("/Pages").getKey("/Kids").getArrayItem(4).replaceKey(
        "/CropBox", QPDFObjectHandle::newArray(FixtureDocument::Rectangle{50, 500, 300, 800}));
    return document.bytes();
}

using ImageRegionsOperation = test::OperationJob;

TEST_F(ImageRegionsOperation, PlacesEachImageOnTheDisplayedPage) {
    write(rotatedImages());
    const auto regions = result<ReviewRegions>(regionsRequest);
    ASSERT_EQ(regions.regions.size(), 5u);
    struct Expected {
        std::vector<double> bounds;
        std::vector<double> pageSize;
    };
    const Expected expected[] = {
        {{100, 600, 150, 680}, {595, 842}},
        {{600, 445, 680, 495}, {842, 595}}, // turned clockwise: the left edge is on top
        {{445, 162, 495, 242}, {595, 842}},
        {{162, 100, 242, 150}, {842, 595}},
        {{50, 100, 100, 180}, {250, 300}},
    };
    for (std::size_t i = 0; i < regions.regions.size(); ++i) {
        const auto& region = regions.regions[i];
        EXPECT_EQ(region.page, static_cast<std::int64_t>(i) + 1);
        EXPECT_EQ(region.bounds, expected[i].bounds) << "page " << i + 1;
        EXPECT_EQ(region.pageSize, expected[i].pageSize) << "page " << i + 1;
        EXPECT_EQ(region.pixels, (std::vector<std::int64_t>{4, 3}));
        EXPECT_EQ(region.nearbyText, "Figure 1: the pond");
        EXPECT_FALSE(region.nodeID);
    }
    EXPECT_TRUE(regions.formulas.empty());
}

// Only the part of an image on its page is its region: one that reaches past the right edge, one
// drawn trillions of points wide, and one wholly below the page, which keeps no area.
TEST_F(ImageRegionsOperation, ClipsEachImageToItsPage) {
    FixtureDocument document;
    ContentStream content;
    content.image("Im1", 500, 600, 200, 80).image("Im1", -3e12, -3e12, 6e12, 6e12);
    content.image("Im1", 100, -500, 50, 80);
    auto page = document.addPage(content);
    page.getKey("/Resources")
        .replaceKey("/XObject",
                    QPDFObjectHandle::newDictionary({{"/Im1", grayImage(document, 4, 3)}}));
    write(document.bytes());
    const auto regions = result<ReviewRegions>(regionsRequest).regions;
    ASSERT_EQ(regions.size(), 3u);
    EXPECT_EQ(regions[0].bounds, (std::vector<double>{500, 600, 595, 680}));
    EXPECT_EQ(regions[1].bounds, (std::vector<double>{0, 0, 595, 842}));
    EXPECT_EQ(regions[2].bounds, (std::vector<double>{100, 0, 150, 0}));
}

// In an untagged document the region names the inspection's content item; in a tagged one the
// tag that holds the image.
TEST_F(ImageRegionsOperation, NamesTheContentItemAndTheTag) {
    write(PdfFixture::untaggedText());
    EXPECT_TRUE(result<ReviewRegions>(regionsRequest).regions.empty());

    write(rotatedImages());
    const auto untagged = result<ReviewRegions>(regionsRequest);
    EXPECT_EQ(untagged.regions[0].contentID.value_or("").rfind("image ", 0), 0u);

    write(PdfFixture::tagged());
    const auto tagged = result<ReviewRegions>(regionsRequest);
    ASSERT_EQ(tagged.regions.size(), 1u);
    EXPECT_TRUE(tagged.regions[0].nodeID);
    EXPECT_EQ(tagged.regions[0].pixels, (std::vector<std::int64_t>{2, 2}));
    EXPECT_NE(tagged.regions[0].nearbyText.find("September"), std::string::npos);
}

TEST_F(ImageRegionsOperation, ReadsFormulaTextFromTheTag) {
    FixtureDocument document;
    test::StructureTree tree(document);
    tree.mapRole("Equation", "Formula");
    ContentStream content;
    auto page = document.addPage();
    const auto root = tree.add(tree.root(), "Document");
    tree.mark(root, "Equation", page, content);
    content.text(72, 700, 12, "E = mc2").endMarked();
    auto replaced = tree.mark(root, "Formula", page, content);
    content.text(72, 650, 12, "a2 + b2").endMarked();
    replaced.replaceKey("/ActualText", QPDFObjectHandle::newUnicodeString("a^2 + b^2 = c^2"));
    document.setContents(page, content);
    write(document.bytes());

    const auto formulas = result<ReviewRegions>(regionsRequest).formulas;
    std::set<std::string> texts;
    for (const auto& [id, text] : formulas) {
        texts.insert(text);
    }
    EXPECT_EQ(texts, (std::set<std::string>{"E = mc2", "a^2 + b^2 = c^2"}));
}

TEST_F(ImageRegionsOperation, RefusesWhatIsNoPdf) {
    const auto missing = reply<ReviewRegions>(regionsRequest);
    EXPECT_FALSE(missing.ok);
    write(PdfFixture::notPdf());
    const auto broken = reply<ReviewRegions>(regionsRequest);
    EXPECT_FALSE(broken.ok);
    EXPECT_TRUE(broken.error.value_or("").ends_with(".")) << broken.error.value_or("");
}

} // namespace
} // namespace pelorin
