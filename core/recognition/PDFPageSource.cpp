/*
 * Serves a PDF's pages to text recognition from one PDFDocument, opened in the constructor and
 * held for the object's life. A document that does not open ends in a LocalError, while a page
 * whose text cannot be read only yields an empty string.
 */
#include "core/recognition/PDFPageSource.h"

#include "core/pdf/OCRPageRenderer.h"
#include "core/pdf/PDFDocument.h"
#include "core/pdf/PDFError.h"
#include "core/pdf/PageFrame.h"
#include "core/pdf/PageText.h"
#include "core/recognition/LocalTextRecognition.h"

#include <cmath>

namespace pelorin {

namespace {

std::unique_ptr<PDFDocument> open(SharedBytes bytes, const char* unopenable) {
    try {
        return std::make_unique<PDFDocument>(std::move(bytes));
    } catch (const PDFError&) {
        throw LocalError(unopenable != nullptr ? unopenable : LocalTextRecognition::unopenable);
    }
}

} // namespace

PDFPageSource::PDFPageSource(SharedBytes bytes, const char* unopenable)
    : document_(open(std::move(bytes), unopenable)) {}

// Defined here, where PDFDocument is a complete type, because the unique_ptr has to delete it.
PDFPageSource::~PDFPageSource() = default;

std::size_t PDFPageSource::pageCount() {
    return document_->pageCount();
}

std::string PDFPageSource::text(std::size_t pageIndex) {
    // A page whose content cannot be read has no text to keep: it is recognised instead.
    try {
        return PageText::whole(*document_, pageIndex);
    } catch (const PDFError&) {
        return {};
    }
}

RecognitionImage PDFPageSource::image(std::size_t pageIndex) {
    auto bitmap = OCRPageRenderer::image(*document_, pageIndex);
    const auto frame = PageFrame::of(*document_, pageIndex);
    // PDF units are 72 to the inch, so a scale of 2.5 means 180 pixels per inch.
    const double scale = OCRPageRenderer::scale({frame.displayWidth(), frame.displayHeight()});
    return {std::move(bitmap), static_cast<int>(std::lround(72 * scale))};
}

} // namespace pelorin
