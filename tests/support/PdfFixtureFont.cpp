// The fixture with an embedded TrueType font, taken from an installed font package.
#include "tests/support/PdfFixture.h"

#include "tests/support/ContentStream.h"
#include "tests/support/FixtureDocument.h"
#include "tests/support/TrueTypeMetrics.h"

#include <fstream>
#include <iterator>
#include <string>

namespace pelorin::test {
namespace {

// Builds a one-page PDF whose text is drawn with a TrueType font read from disk. The font's bytes
// are loaded whole and used twice: once to measure the font and once as the stream embedded in the
// document. The finished font dictionary is placed in the page's resources under the name the page
// content asks for, and the document is serialised after that. If the font file cannot be opened,
// no document is built and the caller gets nullopt.
std::optional<std::string> readFile(const std::filesystem::path& path) {
    // Binary mode keeps the bytes as they are on disk; newline translation on some platforms would
    // shift the font's tables.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// A simple TrueType font (WinAnsi) with the whole font file embedded as /FontFile2.
QPDFObjectHandle embeddedTrueType(FixtureDocument& document, const std::string& fontFile) {
    const TrueTypeMetrics metrics = TrueTypeMetrics::read(fontFile);
    QPDFObjectHandle file = document.addStream(fontFile);
    // /Length1 is the length of the font program before any stream filter, which here is the size
    // of the file as read.
    file.getDict().replaceKey(
        "/Length1", QPDFObjectHandle::newInteger(static_cast<long long>(fontFile.size())));

    QPDFObjectHandle descriptor = document.add(
        "<< /Type /FontDescriptor /FontName /DejaVuSans /Flags 32 /ItalicAngle 0 /StemV 80 >>");
    const auto& box = metrics.boundingBox;
    descriptor.replaceKey("/FontBBox",
                          QPDFObjectHandle::newArray(FixtureDocument::Rectangle{
                              double(box[0]), double(box[1]), double(box[2]), double(box[3])}));
    descriptor.replaceKey("/Ascent", QPDFObjectHandle::newInteger(metrics.ascent));
    descriptor.replaceKey("/Descent", QPDFObjectHandle::newInteger(metrics.descent));
    descriptor.replaceKey("/CapHeight", QPDFObjectHandle::newInteger(metrics.capHeight));
    descriptor.replaceKey("/FontFile2", file);

    // A viewer reads /Widths by character code minus /FirstChar, so the metrics must hold one
    // width for each code from firstChar to lastChar, in order.
    QPDFObjectHandle widths = QPDFObjectHandle::newArray();
    for (const int width : metrics.widths) {
        widths.appendItem(QPDFObjectHandle::newInteger(width));
    }
    QPDFObjectHandle font = document.add("<< /Type /Font /Subtype /TrueType /BaseFont /DejaVuSans"
                                         " /Encoding /WinAnsiEncoding >>");
    font.replaceKey("/FirstChar", QPDFObjectHandle::newInteger(TrueTypeMetrics::firstChar));
    font.replaceKey("/LastChar", QPDFObjectHandle::newInteger(TrueTypeMetrics::lastChar));
    font.replaceKey("/Widths", widths);
    font.replaceKey("/FontDescriptor", descriptor);
    return font;
}

} // namespace

std::optional<Bytes> PdfFixture::embeddedFont() {
    const std::optional<std::string> fontFile = readFile(embeddedFontFile);
    if (!fontFile) {
        return std::nullopt;
    }
    FixtureDocument document;
    // The "F2" given to text() must match the /F2 key set below, or the content would name a font
    // its resources lack.
    QPDFObjectHandle page =
        document.addPage(ContentStream().text(72, 780, 18, "Embedded DejaVu Sans", "F2"));
    // The page names no other font, so nothing on it depends on a font that is not embedded.
    page.getKey("/Resources")
        .replaceKey("/Font", QPDFObjectHandle::newDictionary(
                                 {{"/F2", embeddedTrueType(document, *fontFile)}}));
    return document.bytes();
}

} // namespace pelorin::test
