#include "tests/support/PdfFixture.h"

#include "tests/support/ContentStream.h"
#include "tests/support/FixtureDocument.h"
#include "tests/support/XmpMetadata.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace pelorin::test {
namespace {

void addUntaggedPages(FixtureDocument& document, int pages) {
    for (int number = 1; number <= pages; ++number) {
        document.addPage(ContentStream()
                             .text(72, 780, 18, "Page " + pdfNumber(number))
                             .text(72, 750, 12, "The quick brown fox jumps over the lazy dog.")
                             .text(72, 730, 12, "Pack my box with five dozen liquor jugs."));
    }
}

Bytes untaggedTextWith(int pages, const FixtureDocument::WriteOptions& options) {
    FixtureDocument document;
    addUntaggedPages(document, pages);
    return document.bytes(options);
}

Bytes encryptedUntaggedText(std::string_view userPassword) {
    FixtureDocument::WriteOptions options;
    options.encryption = {std::string(userPassword), std::string(PdfFixture::ownerPassword)};
    return untaggedTextWith(1, options);
}

// A borderless Link annotation over `rectangle`; `target` is its /A or /Dest entry.
QPDFObjectHandle link(FixtureDocument& document, const std::string& rectangle,
                      const std::string& contents, const std::string& target) {
    return document.add("<< /Type /Annot /Subtype /Link /Rect [" + rectangle +
                        "] /Border [0 0 0] /Contents (" + contents + ") " + target + " >>");
}

Bytes bytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

// A one-page untagged document claiming PDF/A-2b, whose XMP packet (in UTF-8) is written as
// `encode` turns it.
Bytes pdfaClaimWith(const std::function<std::string(const std::string&)>& encode) {
    XmpMetadata metadata;
    metadata.title = PdfFixture::pdfaTitle;
    metadata.pdfaPart = "2";
    metadata.pdfaConformance = "B";
    FixtureDocument document;
    addUntaggedPages(document, 1);
    document.setMetadata(metadata);
    document.catalog().replaceKey(
        "/Metadata",
        document.addStream(encode(metadata.packet()), "<< /Type /Metadata /Subtype /XML >>"));
    return document.bytes();
}

} // namespace

Bytes PdfFixture::untaggedText(int pages) {
    return untaggedTextWith(pages, FixtureDocument::WriteOptions());
}

Bytes PdfFixture::links() {
    FixtureDocument document;
    QPDFObjectHandle first = document.addPage(ContentStream()
                                                  .text(72, 780, 14, "Visit the garden club online")
                                                  .text(72, 750, 14, "Go to the second page"));
    QPDFObjectHandle second = document.addPage(ContentStream().text(72, 780, 14, "Second page"));
    first.replaceKey(
        "/Annots",
        QPDFObjectHandle::newArray({link(document, "70 776 270 794", "Visit the garden club online",
                                         "/A << /S /URI /URI (" + std::string(linkUri) + ") >>"),
                                    link(document, "70 746 230 764", "Go to the second page",
                                         "/Dest [" + ref(second) + " /Fit]")}));
    return document.bytes();
}

Bytes PdfFixture::outlineAndLabels() {
    FixtureDocument document;
    std::vector<QPDFObjectHandle> pages;
    for (const char* title : {"Title page", "Contents", "Chapter 1", "Chapter 1, section 2"}) {
        pages.push_back(document.addPage(ContentStream().text(72, 780, 18, title)));
    }
    QPDFObjectHandle outlines = document.add("<< /Type /Outlines /Count 4 >>");
    QPDFObjectHandle contents = document.add("<< /Title (Contents) /Parent " + ref(outlines) +
                                             " /Dest [" + ref(pages[1]) + " /Fit] >>");
    QPDFObjectHandle chapter =
        document.add("<< /Title (Chapter 1) /Count 2 /Parent " + ref(outlines) + " /Prev " +
                     ref(contents) + " /Dest [" + ref(pages[2]) + " /Fit] >>");
    QPDFObjectHandle section1 = document.add("<< /Title (Section 1.1) /Parent " + ref(chapter) +
                                             " /Dest [" + ref(pages[2]) + " /XYZ 72 800 0] >>");
    QPDFObjectHandle section2 =
        document.add("<< /Title (Section 1.2) /Parent " + ref(chapter) + " /Prev " + ref(section1) +
                     " /Dest [" + ref(pages[3]) + " /XYZ 72 800 0] >>");
    contents.replaceKey("/Next", chapter);
    section1.replaceKey("/Next", section2);
    chapter.replaceKey("/First", section1);
    chapter.replaceKey("/Last", section2);
    outlines.replaceKey("/First", contents);
    outlines.replaceKey("/Last", chapter);

    QPDFObjectHandle catalog = document.catalog();
    catalog.replaceKey("/Outlines", outlines);
    catalog.replaceKey("/PageMode", document.parse("/UseOutlines"));
    catalog.replaceKey("/PageLabels",
                       document.parse("<< /Nums [0 << /S /r >> 2 << /S /D /P (A-) >>] >>"));
    return document.bytes();
}

Bytes PdfFixture::pageGeometry() {
    FixtureDocument document;
    QPDFObjectHandle rotated = document.addPage(ContentStream().text(72, 780, 18, "Rotated page"));
    rotated.replaceKey("/Rotate", QPDFObjectHandle::newInteger(90));
    QPDFObjectHandle offset =
        document.addPage(ContentStream().text(150, 880, 18, "Offset page"), {100, 100, 695, 942});
    offset.replaceKey("/CropBox",
                      QPDFObjectHandle::newArray(FixtureDocument::Rectangle{120, 120, 675, 922}));
    return document.bytes();
}

Bytes PdfFixture::encryptedOwnerOnly() {
    return encryptedUntaggedText("");
}

Bytes PdfFixture::encryptedWithUserPassword() {
    return encryptedUntaggedText(userPassword);
}

Bytes PdfFixture::pdfaClaim() {
    return pdfaClaimWith([](const std::string& packet) { return packet; });
}

Bytes PdfFixture::utf32Metadata() {
    return pdfaClaimWith([](const std::string& utf8) {
        std::string packet("\xFF\xFE\0\0", 4);
        for (const char c : utf8) {
            packet += c;
            packet.append(3, '\0');
        }
        return packet;
    });
}

Bytes PdfFixture::misdeclaredMetadata() {
    return pdfaClaimWith([](const std::string& packet) {
        return "<?xml version=\"1.0\" encoding=\"UTF-32\"?>" + packet;
    });
}

Bytes PdfFixture::pdf20() {
    FixtureDocument::WriteOptions options;
    options.pdfVersion = "2.0";
    return untaggedTextWith(1, options);
}

Bytes PdfFixture::colourMix() {
    ContentStream content;
    content.fillGray(0).text(72, 780, 18, "Black text");
    content.fillGray(0.8).text(72, 750, 18, "Pale grey text");
    content.fillRgb(1, 0, 0).text(72, 720, 18, "Red text");
    content.fillCmyk(1, 0, 0, 0).text(72, 690, 18, "Cyan text");
    content.fillRgb(0, 0, 0.5).fillRectangle(72, 600, 228, 40);
    content.fillGray(1).text(80, 615, 18, "White on navy");
    FixtureDocument document;
    document.addPage(content);
    return document.bytes();
}

Bytes PdfFixture::undecodableContent() {
    FixtureDocument document;
    document.addPage(ContentStream().text(72, 700, 12, "First page"));
    document.addPage(ContentStream().text(72, 700, 12, "Lost"))
        .getKey("/Contents")
        .replaceStreamData("not deflated data", QPDFObjectHandle::newName("/FlateDecode"),
                           QPDFObjectHandle::newNull());
    auto broken = document.addForm("BT /F1 12 Tf 72 600 Td (Lost too) Tj ET", document.resources());
    broken.replaceStreamData("not deflated either", QPDFObjectHandle::newName("/FlateDecode"),
                             QPDFObjectHandle::newNull());
    auto resources = document.resources();
    resources.replaceKey("/XObject", QPDFObjectHandle::newDictionary());
    resources.getKey("/XObject").replaceKey("/B", broken);
    document.addPage({ContentStream().text(72, 700, 12, "Third page").str() + " /B Do"}, resources);
    return document.bytes();
}

Bytes PdfFixture::truncated() {
    Bytes bytes = untaggedText(2);
    bytes.resize(bytes.size() / 2);
    return bytes;
}

Bytes PdfFixture::garbageXref() {
    Bytes bytes = untaggedText(1);
    const std::string_view text = textView(bytes);
    // The table runs from its "xref" keyword (at the offset startxref names) to "trailer".
    const std::size_t table = text.rfind("\nxref\n") + 1;
    const std::size_t trailer = text.find("trailer", table);
    std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(table),
              bytes.begin() + static_cast<std::ptrdiff_t>(trailer), std::uint8_t{'#'});
    return bytes;
}

Bytes PdfFixture::wrongXrefOffset() {
    Bytes bytes = untaggedText(1);
    const std::string_view text = textView(bytes);
    auto digit = text.rfind("startxref") + std::string_view("startxref\n").size();
    for (; digit < bytes.size() && bytes[digit] != '\n'; ++digit) {
        bytes[digit] = '9';
    }
    return bytes;
}

Bytes PdfFixture::notPdf() {
    return bytesOf("This is a plain text file, not a PDF.\n");
}

Bytes PdfFixture::empty() {
    return {};
}

Bytes PdfFixture::edited(const Bytes& bytes, const std::function<void(QPDF&)>& change) {
    QPDF pdf;
    pdf.processMemoryFile("fixture.pdf", reinterpret_cast<const char*>(bytes.data()), bytes.size());
    change(pdf);
    QPDFWriter writer(pdf);
    writer.setOutputMemory();
    // PDF/A wants an EOL marker before each endstream keyword; qpdf adds none by itself.
    writer.setNewlineBeforeEndstream(true);
    writer.write();
    std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
    return Bytes(buffer->getBuffer(), buffer->getBuffer() + buffer->getSize());
}

void PdfFixture::write(const Bytes& bytes, const std::filesystem::path& path) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file) {
        throw std::runtime_error("Could not write the PDF fixture file.");
    }
}

} // namespace pelorin::test
