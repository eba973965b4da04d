// Writes a scanned document of N pages (each a full-page grey image of noise, which compresses
// as badly as a real scan) as <folder>/source.pdf, and the recognised text layer the application
// would draw for it (40 reviewed lines a page) as <folder>/ocr-layer.pdf.

#include "core/base/Bytes.h"
#include "core/base/Hashing.h"
#include "core/model/LocalTranscript.h"
#include "core/pdf/OCRLayer.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>

namespace {

constexpr int imageWidth = 1240; // A4 at 150 dpi
constexpr int imageHeight = 1754;

// Builds one page object around one byte of grey per pixel, 1240 × 1754 = 2,174,960 bytes. The
// generator comes in by reference, so its sequence runs on from page to page and the pages get
// different noise.
QPDFObjectHandle scanPage(QPDF& document, std::mt19937& noise) {
    std::string samples(static_cast<std::size_t>(imageWidth) * imageHeight, '\0');
    for (auto& sample : samples) {
        // The remainder is 0 to 55, so samples range from 200 to 255: light grey that still fits
        // in one byte.
        sample = static_cast<char>(200 + noise() % 56);
    }
    auto image = QPDFObjectHandle::newStream(&document, samples);
    image.getDict().replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
    for (const auto& [key, value] :
         {std::pair{"/Subtype", "/Image"}, {"/ColorSpace", "/DeviceGray"}}) {
        image.getDict().replaceKey(key, QPDFObjectHandle::newName(value));
    }
    image.getDict().replaceKey("/Width", QPDFObjectHandle::newInteger(imageWidth));
    image.getDict().replaceKey("/Height", QPDFObjectHandle::newInteger(imageHeight));
    image.getDict().replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(8));
    auto page = document.makeIndirectObject(QPDFObjectHandle::parse(
        "<< /Type /Page /MediaBox [0 0 595 842] /Resources << /XObject << >> >> >>"));
    // The handles refer to the dictionaries inside the page, so this puts the image into the
    // page's own resources. The name /Scan must match the one the content stream draws.
    page.getKey("/Resources").getKey("/XObject").replaceKey("/Scan", image);
    // PDF draws an image into a unit square; the matrix stretches it to 595 by 842 points, the
    // whole media box.
    page.replaceKey("/Contents",
                    QPDFObjectHandle::newStream(&document, "q 595 0 0 842 0 0 cm /Scan Do Q"));
    return page;
}

pelorin::Bytes scan(int pages) {
    QPDF document;
    document.emptyPDF();
    QPDFPageDocumentHelper helper(document);
    // The fixed seed repeats the same noise on every run.
    std::mt19937 noise(7);
    for (int i = 0; i < pages; ++i) {
        helper.addPage(QPDFPageObjectHelper(scanPage(document, noise)), false);
    }
    QPDFWriter writer(document);
    writer.setOutputMemory();
    // Derives the file ID from the content instead of the time, so it does not vary between runs.
    // It has to be set before write().
    writer.setDeterministicID(true);
    writer.write();
    const auto buffer = writer.getBufferSharedPointer();
    return pelorin::Bytes(buffer->getBuffer(), buffer->getBuffer() + buffer->getSize());
}

// Ties the made-up lines to the source through its SHA-256, so it needs the exact bytes that are
// saved. Page numbers start at 1.
pelorin::LocalTranscript transcript(const pelorin::Bytes& source, int pages) {
    std::vector<pelorin::TranscriptPage> entries;
    for (int page = 1; page <= pages; ++page) {
        std::vector<pelorin::OCRLine> lines;
        for (int line = 0; line < 40; ++line) {
            // The second number falls from 0.9 on the first line to 0.9 - 39 * 0.02 = 0.12 on the
            // last. The step of 0.02 exceeds the 0.015 given as the fourth number.
            lines.push_back(pelorin::OCRLine::make("Line " + std::to_string(line + 1) +
                                                       " of the recognised page text",
                                                   0.1, 0.9 - line * 0.02, 0.8, 0.015, 0.9f));
            lines.back().reviewed = true;
        }
        entries.push_back(pelorin::TranscriptPage::make(
            page, "", pelorin::TranscriptPage::recognisedMethod, 0.9f, lines));
    }
    return pelorin::LocalTranscript::make(pelorin::sha256(source), std::move(entries));
}

void save(const pelorin::Bytes& bytes, const std::filesystem::path& path) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: bench_engine_scan <pages> <folder>\n";
        return 2;
    }
    const int pages = std::atoi(argv[1]);
    const std::filesystem::path folder(argv[2]);
    // Built once and used for the file, the transcript's hash and the layer, so all three describe
    // the same bytes.
    const auto source = scan(pages);
    save(source, folder / "source.pdf");
    save(pelorin::OCRLayer::make(source, transcript(source, pages)), folder / "ocr-layer.pdf");
    return 0;
}
