#include "core/pdf/OCRLayer.h"

#include "core/base/Finite.h"
#include "core/base/Hashing.h"
#include "core/base/LocalError.h"
#include "core/base/Text.h"
#include "core/model/LocalTranscript.h"
#include "core/pdf/PDFDocument.h"
#include "core/pdf/PDFError.h"
#include "core/pdf/PageFrame.h"
#include "core/pdf/PageText.h"
#include "core/pdf/internal/InvisibleText.h"
#include "core/pdf/internal/QuietQpdf.h"

#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <set>

namespace pelorin::OCRLayer {

namespace {

constexpr const char* staleTranscript =
    "Recognize the current original before creating its searchable copy.";
constexpr const char* pageWithoutEntry =
    "Every page needs a transcript entry and a quarter-turn rotation.";
constexpr const char* recognizeAgain =
    "Recognize this document again before creating its searchable copy.";
constexpr const char* olderPositions =
    "Run text recognition again to refresh these older OCR positions.";
constexpr const char* unsupportedSize = "A scanned page has an unsupported size.";
constexpr const char* unreviewed =
    "Review and confirm every OCR line and its position before creating a searchable copy.";
constexpr const char* unshaped = "A corrected OCR line could not be shaped.";
constexpr const char* notCreated = "The local text layer could not be created.";
constexpr const char* noRoundTrip =
    "The generated text did not round-trip exactly. This script or layout needs a different OCR "
    "writer; your original is intact.";

void require(bool condition, const char* sentence) {
    if (!condition) {
        throw LocalError(sentence);
    }
}

// The source opened, after the transcript's identity and page numbering are checked.
std::unique_ptr<PDFDocument> openSource(ByteView source, const LocalTranscript& transcript) {
    require(sha256(source) == transcript.sourceSHA256, staleTranscript);
    std::unique_ptr<PDFDocument> document;
    try {
        document = std::make_unique<PDFDocument>(SharedBytes(source));
    } catch (const PDFError&) {
        throw LocalError(staleTranscript);
    }
    const auto pageCount = document->pageCount();
    std::set<std::int64_t> numbers;
    for (const auto& page : transcript.pages) {
        numbers.insert(page.page);
    }
    require(pageCount == transcript.pages.size() && numbers.size() == pageCount && pageCount >= 1 &&
                pageCount <= maxPages,
            staleTranscript);
    return document;
}

const TranscriptPage& entryFor(const LocalTranscript& transcript, std::size_t number) {
    for (const auto& page : transcript.pages) {
        if (page.page == static_cast<std::int64_t>(number)) {
            return page;
        }
    }
    throw LocalError(pageWithoutEntry);
}

PageFrame frameOf(PDFDocument& source, std::size_t pageIndex) {
    try {
        auto frame = PageFrame::of(source, pageIndex);
        require(frame.rotation % 90 == 0, pageWithoutEntry);
        return frame;
    } catch (const PDFError&) {
        throw LocalError(pageWithoutEntry);
    }
}

void checkLine(const OCRLine& line, std::size_t& characters) {
    const auto count = Text::graphemeCount(line.text);
    characters += count;
    require(line.reviewed && !Text::trim(line.text).empty() && count <= maxLineCharacters &&
                characters <= maxDocumentCharacters &&
                allFinite({line.x, line.y, line.width, line.height}) && line.x >= 0 &&
                line.y >= 0 && line.width > 0 && line.height > 0 &&
                line.x + line.width <= 1 + boxTolerance && line.y + line.height <= 1 + boxTolerance,
            unreviewed);
}

// One layer page for transcript page `entry` over a page of the given displayed size.
QPDFObjectHandle layerPage(QPDF& layer, QPDFObjectHandle descendantFont,
                           const TranscriptPage& entry, double width, double height,
                           std::size_t& characters) {
    InvisibleText text;
    for (const auto& line : entry.lines.value_or(std::vector<OCRLine>{})) {
        checkLine(line, characters);
        require(text.addLine(line.text, line.x * width, line.y * height, line.width * width,
                             line.height * height),
                unshaped);
    }
    auto page = layer.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Page >>"));
    page.replaceKey("/MediaBox",
                    QPDFObjectHandle::newArray(std::vector<QPDFObjectHandle>{
                        QPDFObjectHandle::newInteger(0), QPDFObjectHandle::newInteger(0),
                        QPDFObjectHandle::newReal(width, 4, true),
                        QPDFObjectHandle::newReal(height, 4, true)}));
    auto fonts = QPDFObjectHandle::newDictionary();
    fonts.replaceKey("/F1", text.font(layer, descendantFont));
    auto resources = QPDFObjectHandle::newDictionary();
    resources.replaceKey("/Font", fonts);
    page.replaceKey("/Resources", resources);
    page.replaceKey("/Contents", text.content(layer));
    return page;
}

void addPages(QPDF& layer, PDFDocument& source, const LocalTranscript& transcript) {
    const auto descendantFont = InvisibleText::descendantFont(layer);
    QPDFPageDocumentHelper pages(layer);
    std::size_t characters = 0;
    for (std::size_t number = 1; number <= source.pageCount(); ++number) {
        const auto& entry = entryFor(transcript, number);
        const auto frame = frameOf(source, number - 1);
        const auto lineCount = entry.lines ? entry.lines->size() : 0;
        require(lineCount <= maxLinesPerPage &&
                    (entry.lines || entry.method == TranscriptPage::extractedMethod),
                recognizeAgain);
        require(lineCount == 0 || entry.positionVersion == TranscriptPage::currentPositionVersion,
                olderPositions);
        require(frame.hasUsableSize(), unsupportedSize);
        pages.addPage(
            QPDFPageObjectHelper(layerPage(layer, descendantFont, entry, frame.displayWidth(),
                                           frame.displayHeight(), characters)),
            false);
    }
}

Bytes write(QPDF& layer) {
    try {
        QPDFWriter writer(layer);
        writer.setOutputMemory();
        writer.setDeterministicID(true);
        writer.write();
        const auto buffer = writer.getBufferSharedPointer();
        return Bytes(buffer->getBuffer(), buffer->getBuffer() + buffer->getSize());
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        throw LocalError(notCreated);
    }
}

std::string normalized(const std::string& text) {
    return Text::collapse(Text::nfc(text));
}

std::string expectedText(const LocalTranscript& transcript) {
    std::string expected;
    for (const auto& page : transcript.pages) {
        for (const auto& line : page.lines.value_or(std::vector<OCRLine>{})) {
            expected += expected.empty() ? line.text : ' ' + line.text;
        }
    }
    return expected;
}

// The whole text of the layer as the page layer reads it, pages joined by spaces.
std::string extractedText(const Bytes& layer) {
    try {
        PDFDocument document{SharedBytes(layer)};
        std::string text;
        for (std::size_t page = 0; page < document.pageCount(); ++page) {
            std::string lines;
            for (const auto& line : PageText::lines(document, page)) {
                lines += ' ' + line.text;
            }
            text += ' ' + lines;
        }
        return text;
    } catch (const PDFError&) {
        throw LocalError(noRoundTrip);
    }
}

} // namespace

Bytes make(ByteView source, const LocalTranscript& transcript) {
    auto document = openSource(source, transcript);
    QPDF layer;
    QuietQpdf::silence(layer);
    layer.emptyPDF();
    addPages(layer, *document, transcript);
    auto bytes = write(layer);
    const auto extracted = normalized(extractedText(bytes));
    require(!extracted.empty() && extracted == normalized(expectedText(transcript)), noRoundTrip);
    return bytes;
}

} // namespace pelorin::OCRLayer
