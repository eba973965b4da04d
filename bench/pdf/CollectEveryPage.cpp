// Collects the content of every page of a PDF and prints what it found:
//   bench_content_collector <file.pdf>

#include "core/pdf/ContentCollector.h"
#include "core/pdf/PDFDocument.h"

#include <fstream>
#include <iostream>
#include <iterator>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "Usage: bench_content_collector <file.pdf>\n";
        return 2;
    }
    try {
        std::ifstream in(argv[1], std::ios::binary);
        // The whole file is read into memory first, and the document is opened from those bytes.
        pelorin::PDFDocument document(
            pelorin::SharedBytes(pelorin::Bytes(std::istreambuf_iterator<char>(in), {})));
        std::size_t glyphs = 0;
        std::size_t paths = 0;
        for (std::size_t page = 0; page < document.pageCount(); ++page) {
            // The collected content lives for one pass of the loop, so only the two running counts
            // are carried from page to page.
            auto content = pelorin::ContentCollector::collect(document, page);
            glyphs += content.glyphs.size();
            paths += content.paths.size();
        }
        // Printed after the last page, so an exception on the way leaves just the error text and
        // exit code 1, without partial totals.
        std::cout << document.pageCount() << " pages, " << glyphs << " glyphs, " << paths
                  << " paths\n";
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    return 0;
}
