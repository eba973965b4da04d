// Writes a document tagged as densely as an office suite's export of a manual (the dense-pages
// fixture: 765 marks and 1,000 colour instructions a page) for the large-inspection benchmark:
//   bench_engine_dense <pages> <output.pdf>

#include "tests/support/PdfFixture.h"

#include <charconv>
#include <cstring>
#include <iostream>

int main(int argc, char** argv) {
    int pages = 0;
    if (argc != 3 ||
        std::from_chars(argv[1], argv[1] + std::strlen(argv[1]), pages).ec != std::errc() ||
        pages < 1) {
        std::cerr << "Usage: bench_engine_dense <pages> <output.pdf>\n";
        return 2;
    }
    try {
        pelorin::test::PdfFixture::write(pelorin::test::PdfFixture::densePages(pages), argv[2]);
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    return 0;
}
