#include "Pelorin/model/agent/AgentPagePreview.h"

#include "core/agent/AgentFailure.h"
#include "tests/support/FixtureDocument.h"
#include "tests/support/PdfFixture.h"

#include <gtest/gtest.h>

namespace pelorin::test {
namespace {

// The width and height a PNG's header gives (IHDR, big-endian, at bytes 16 to 23).
std::pair<std::uint32_t, std::uint32_t> pngSize(const Bytes& png) {
    const auto read = [&](std::size_t at) {
        return std::uint32_t{png.at(at)} << 24 | std::uint32_t{png.at(at + 1)} << 16 |
               std::uint32_t{png.at(at + 2)} << 8 | std::uint32_t{png.at(at + 3)};
    };
    return {read(16), read(20)};
}

// Page 1 letter size, page 2 with a media box of no width.
SharedBytes letterAndFlatPages() {
    FixtureDocument document;
    document.addPage(FixtureDocument::Rectangle{0, 0, 612, 792});
    document.addPage(FixtureDocument::Rectangle{0, 0, 0, 792});
    return SharedBytes(document.bytes());
}

std::pair<std::string, std::string> failureOf(const SharedBytes& pdf, std::int64_t page) {
    try {
        AgentPagePreview::render(pdf, page);
    } catch (const AgentFailure& failure) {
        return {failure.code, failure.message};
    }
    return {"none", ""};
}

TEST(AgentPagePreviewTest, TheLongerSideIsTwelveHundredPixels) {
    const Bytes png = AgentPagePreview::render(letterAndFlatPages(), 1);
    ASSERT_GT(png.size(), 24U);
    EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
    EXPECT_EQ(pngSize(png), std::make_pair(std::uint32_t{927}, std::uint32_t{1200}));
    EXPECT_LE(png.size(), AgentPagePreview::maximumPngBytes);
}

TEST(AgentPagePreviewTest, PagesThatCannotBeShownAreRefused) {
    const std::string missing = "Choose an existing page and available original/checked output.";
    const SharedBytes pdf = letterAndFlatPages();
    EXPECT_EQ(failureOf(pdf, 0), std::make_pair(std::string("page_unavailable"), missing));
    EXPECT_EQ(failureOf(pdf, 3), std::make_pair(std::string("page_unavailable"), missing));
    EXPECT_EQ(failureOf(SharedBytes(byteView("not a PDF")), 1),
              std::make_pair(std::string("page_unavailable"), missing));
    EXPECT_EQ(failureOf(pdf, 2), std::make_pair(std::string("page_unavailable"),
                                                std::string("This page cannot be rendered "
                                                            "safely.")));
}

} // namespace
} // namespace pelorin::test
