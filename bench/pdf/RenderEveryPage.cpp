// Renders every page of a PDF through the page layer at 150 dpi and prints how many pixels it
// made:
//   bench_page_renderer <file.pdf> [threads]
// Without a thread count the pages are rendered one after another on one document handle, as
// `pdftoppm` does; with one, through PageWorkers on that many threads (0: one per core).

#include "core/pdf/PDFDocument.h"
#include "core/pdf/PageRenderer.h"
#include "core/pdf/PageWorkers.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <numeric>

namespace {

const auto atDpi150 = pelorin::RenderOptions::atScale(150.0 / 72.0);

std::size_t pixelsOf(pelorin::PDFDocument& document, std::size_t page) {
    const auto bitmap = pelorin::PageRenderer::render(document, page, atDpi150);
    return static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::cerr << "Usage: bench_page_renderer <file.pdf> [threads]\n";
        return 2;
    }
    try {
        std::ifstream in(argv[1], std::ios::binary);
        const pelorin::SharedBytes bytes(pelorin::Bytes(std::istreambuf_iterator<char>(in), {}));
        std::size_t pixels = 0;
        if (argc == 2) {
            pelorin::PDFDocument document(bytes);
            for (std::size_t page = 0; page < document.pageCount(); ++page) {
                pixels += pixelsOf(document, page);
            }
        } else {
            const auto counts = pelorin::PageWorkers::map(
                bytes, pixelsOf, static_cast<std::size_t>(std::strtoul(argv[2], nullptr, 10)));
            pixels = std::accumulate(counts.begin(), counts.end(), std::size_t{0});
        }
        std::cout << pixels << " pixels\n";
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    return 0;
}
