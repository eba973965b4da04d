// Writes a tagged document as densely marked as an office suite's export of a manual, for the
// benchmarks of large inspections:
//   bench_engine_dense <pages> <output.pdf>
// Every page holds 15 paragraphs of 3 lines, each line 17 text portions; each portion is its own
// marked-content sequence of its paragraph (765 marks a page) and sets its fill colour before it
// is shown, 235 of them twice (1,000 colour instructions a page). The positions are those of a
// layout in millimetres (56.693 pt margins, 14.173 pt leading), whose coordinates are not whole
// points.

#include "tests/support/ContentStream.h"
#include "tests/support/FixtureDocument.h"
#include "tests/support/PdfFixture.h"
#include "tests/support/StructureTree.h"

#include <charconv>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>

namespace {

using pelorin::test::ContentStream;
using pelorin::test::FixtureDocument;
using pelorin::test::PdfFixture;
using pelorin::test::StructureTree;

constexpr int paragraphsPerPage = 15;
constexpr int linesPerParagraph = 3;
constexpr int portionsPerLine = 17;
constexpr int portionsPerPage = paragraphsPerPage * linesPerParagraph * portionsPerLine;
constexpr int doubleColouredPerPage = 1000 - portionsPerPage;
constexpr double margin = 56.693;
constexpr double top = 785.197;
constexpr double leading = 14.173;
constexpr double fontSize = 10.5;

constexpr std::string_view words[] = {
    "Select ",  "the ", "paragraph ", "style, ", "then ",     "choose ", "Format ", "and ",
    "Columns ", "to ",  "change ",    "its ",    "spacing. ", "Writer ", "keeps ",  "every "};

void writePage(FixtureDocument& document, StructureTree& tree, QPDFObjectHandle root) {
    QPDFObjectHandle page = document.addPage();
    ContentStream content;
    int portion = 0;
    for (int paragraph = 0; paragraph < paragraphsPerPage; ++paragraph) {
        QPDFObjectHandle element;
        for (int line = 0; line < linesPerParagraph; ++line) {
            const double y = top - leading * (paragraph * (linesPerParagraph + 0.5) + line);
            double x = margin;
            for (int i = 0; i < portionsPerLine; ++i, ++portion) {
                const std::string_view word = words[(portion * 7 + line) % std::size(words)];
                if (portion * doubleColouredPerPage % portionsPerPage < doubleColouredPerPage) {
                    content.fillGray(0);
                }
                content.fillRgb(0, 0, 0);
                if (element.isInitialized()) {
                    tree.markAgain(element, page, content);
                } else {
                    element = tree.mark(root, "P", page, content);
                }
                content.text(x, y, fontSize, word).endMarked();
                x += 0.42 * fontSize * static_cast<double>(word.size());
            }
        }
    }
    document.setContents(page, content);
}

} // namespace

int main(int argc, char** argv) {
    int pages = 0;
    if (argc != 3 ||
        std::from_chars(argv[1], argv[1] + std::strlen(argv[1]), pages).ec != std::errc() ||
        pages < 1) {
        std::cerr << "Usage: bench_engine_dense <pages> <output.pdf>\n";
        return 2;
    }
    try {
        FixtureDocument document;
        StructureTree tree(document);
        const QPDFObjectHandle root = tree.add(tree.root(), "Document");
        for (int i = 0; i < pages; ++i) {
            writePage(document, tree, root);
        }
        PdfFixture::write(document.bytes(), argv[2]);
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    return 0;
}
