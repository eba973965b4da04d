// Measures the text contrast of every page of a PDF, or renders the same pages the same way
// without measuring, and prints a summary:
//   bench_contrast measure <file.pdf>
//   bench_contrast render <file.pdf>
// Both open the document once and visit the pages one after another, rendering each page that
// has text at the contrast scale, so the difference is the cost of reading lines and sampling.

#include "core/checks/ContrastAudit.h"
#include "core/pdf/ContrastPageSource.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <string_view>

int main(int argc, char** argv) {
    if (argc != 3 ||
        (std::string_view(argv[1]) != "measure" && std::string_view(argv[1]) != "render")) {
        std::cerr << "Usage: bench_contrast measure|render <file.pdf>\n";
        return 2;
    }
    try {
        std::ifstream in(argv[2], std::ios::binary);
        const pelorin::SharedBytes bytes(pelorin::Bytes(std::istreambuf_iterator<char>(in), {}));
        pelorin::ContrastPageSource pages(bytes);
        if (std::string_view(argv[1]) == "measure") {
            const auto report = pelorin::ContrastAudit::measure(pages, [] { return false; });
            std::cout << report.measuredLines << " lines measured, " << report.issues.size()
                      << " issues\n";
        } else {
            std::size_t pixels = 0;
            for (std::size_t page = 0; page < pages.pageCount(); ++page) {
                if (const auto bitmap = pages.render(page)) {
                    pixels += bitmap->rgba.size() / 4;
                }
            }
            std::cout << pixels << " pixels\n";
        }
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    return 0;
}
