// Writes a tagged document of many pages for the benchmarks:
//   bench_validator_document <pages> <output.pdf> [--embedded-font]
// With --embedded-font every page's text is set in the embedded TrueType font of the
// embedded-font fixture instead of the unembedded Helvetica, so a validation reads a real font
// program.

#include "tests/support/PdfFixture.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <charconv>
#include <cstring>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace {

using pelorin::Bytes;
using pelorin::test::PdfFixture;

void open(QPDF& document, const Bytes& bytes, const char* name) {
    document.processMemoryFile(name, reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

QPDFObjectHandle pageFont(QPDF& document, const char* name) {
    QPDFObjectHandle page = document.getAllPages().front();
    return page.getKey("/Resources").getKey("/Font").getKey(name);
}

// The pages share one font object; it becomes the embedded font, in place.
void writeWithEmbeddedFont(const Bytes& pages, const char* path) {
    const std::optional<Bytes> fontFixture = PdfFixture::embeddedFont();
    if (!fontFixture) {
        throw std::runtime_error("The embedded-font fixture needs " +
                                 std::string(PdfFixture::embeddedFontFile) + ".");
    }
    QPDF document;
    open(document, pages, "many pages");
    QPDF fontDocument;
    open(fontDocument, *fontFixture, "embedded font");
    QPDFObjectHandle font = document.copyForeignObject(pageFont(fontDocument, "/F2"));
    document.replaceObject(pageFont(document, "/F1").getObjGen(), font.shallowCopy());
    QPDFWriter writer(document, path);
    writer.setStaticID(true);
    writer.write();
}

} // namespace

int main(int argc, char** argv) {
    int pages = 0;
    const bool embedded = argc == 4 && std::string_view(argv[3]) == "--embedded-font";
    if ((argc != 3 && !embedded) ||
        std::from_chars(argv[1], argv[1] + std::strlen(argv[1]), pages).ec != std::errc() ||
        pages < 1) {
        std::cerr << "Usage: bench_validator_document <pages> <output.pdf> [--embedded-font]\n";
        return 2;
    }
    try {
        const Bytes document = PdfFixture::manyPages(pages);
        if (embedded) {
            writeWithEmbeddedFont(document, argv[2]);
        } else {
            PdfFixture::write(document, argv[2]);
        }
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    return 0;
}
