// Times the rendered checks on inputs of n and 4n items, to show how each grows: the link text of
// a page of n links, the graphic contrast of a page of n filled boxes (both read the text inside
// many rectangles of one page) and the sample of a line of n words in many colours. Prints the
// best of three runs of each in milliseconds, one line per check and size:
//   bench_contrast_growth

#include "bench/BestTime.h"
#include "core/checks/AdvisoryScanner.h"
#include "core/checks/ContrastAudit.h"
#include "core/checks/ContrastRaster.h"
#include "core/pdf/ContrastPageSource.h"
#include "tests/support/ContentStream.h"
#include "tests/support/FixtureDocument.h"

#include <iostream>
#include <string>
#include <vector>

namespace {

using namespace pelorin;

constexpr int columns = 20;

// The box of item `item` of a grid of `columns` per row, 28 by 16 points, from the top left.
std::vector<double> boxOf(int item) {
    const double x = 20 + 28.0 * (item % columns);
    const double y = 820 - 20.0 * (item / columns);
    return {x, y - 4, x + 26, y + 12};
}

// A page of `items` short words in a grid, each on a light grey box.
SharedBytes gridPage(int items) {
    test::FixtureDocument document;
    test::ContentStream content;
    for (int item = 0; item < items; ++item) {
        const auto box = boxOf(item);
        content.fillGray(0.9).fillRectangle(box[0], box[1], box[2] - box[0], box[3] - box[1]);
        content.fillGray(0).text(box[0] + 2, box[1] + 4, 8, "go");
    }
    document.addPage(content, {0, 0, 595, 842});
    return SharedBytes(document.bytes());
}

void linkFindings(const SharedBytes& page, int items) {
    PDFInspection inspection = PDFInspection::emptyState();
    inspection.unmarked.emplace();
    for (int item = 0; item < items; ++item)
        inspection.unmarked->push_back({1, "link", "", boxOf(item), std::to_string(item) + " 0 R"});
    ContrastPageSource pages(page);
    AdvisoryScanner::linkFindings(pages, inspection, {}, [] { return false; });
}

void graphicContrast(const SharedBytes& page, int items) {
    std::vector<GraphicFact> facts;
    for (int item = 0; item < items; ++item)
        facts.push_back({std::to_string(item), 1, "fill", boxOf(item), "#E6E6E6", false, {}});
    ContrastPageSource pages(page);
    ContrastAudit::measureGraphics(pages, facts, {}, [] { return false; });
}

// A white line 20 pixels high of `words` words, each 6 columns wide with a colour of its own in
// every pixel, so the whole line holds 120 colours per word.
ContrastBitmap wordLine(int words) {
    const int width = words * 10;
    ContrastBitmap bitmap{width,
                          20,
                          std::vector<std::uint8_t>(std::size_t(width) * 20 * 4, 255),
                          {1, 0, 0, -1, 0, 20}};
    std::uint32_t color = 0;
    for (int word = 0; word < words; ++word) {
        for (int column = word * 10 + 2; column < word * 10 + 8; ++column) {
            for (int row = 4; row < 16; ++row) {
                auto* pixel = bitmap.rgba.data() + (std::size_t(row) * width + column) * 4;
                pixel[0] = static_cast<std::uint8_t>(color >> 16);
                pixel[1] = static_cast<std::uint8_t>(color >> 8);
                pixel[2] = static_cast<std::uint8_t>(color);
                color += 97;
            }
        }
    }
    return bitmap;
}

} // namespace

int main() {
    try {
        for (const int items : {200, 800}) {
            const auto page = gridPage(items);
            const auto line = wordLine(items);
            const ContrastRaster raster(line);
            const PageBox lineBox{0, 0, static_cast<double>(line.width), 20};
            std::cout << "links" << items << ": "
                      << bench::bestMilliseconds([&] { linkFindings(page, items); }, 3) << " ms\n"
                      << "fills" << items << ": "
                      << bench::bestMilliseconds([&] { graphicContrast(page, items); }, 3)
                      << " ms\n"
                      << "words" << items << ": "
                      << bench::bestMilliseconds([&] { raster.sample(lineBox); }, 3) << " ms\n";
        }
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    return 0;
}
