#pragma once

#include "core/base/Bytes.h"
#include "core/recognition/RecognitionPageSource.h"

#include <memory>

namespace pelorin {

class PDFDocument;

// The pages of a PDF through the page layer: its text as the engine reads it and its bitmaps
// as OCRPageRenderer renders them for recognition.
class PDFPageSource final : public RecognitionPageSource {
public:
    // Throws LocalError with the sentence `unopenable` (by default
    // LocalTextRecognition::unopenable) when the bytes do not open as a PDF.
    explicit PDFPageSource(SharedBytes bytes, const char* unopenable = nullptr);
    ~PDFPageSource() override;

    std::size_t pageCount() override;
    std::string text(std::size_t pageIndex) override;
    RecognitionImage image(std::size_t pageIndex) override;

private:
    std::unique_ptr<PDFDocument> document_;
};

} // namespace pelorin
