#pragma once

#include "Pelorin/model/document/RecognitionService.h"
#include "core/recognition/LocalTextRecognition.h"

namespace pelorin {

// The recognition service of the application: the PDF page layer and Tesseract, on this
// computer.
class LocalRecognitionService final : public RecognitionService {
public:
    LocalTranscript recognize(ByteView pdf, bool forceOCR, CancellationFlag& cancellation,
                              const std::function<void(int, int)>& progress) const override {
        return LocalTextRecognition::recognize(pdf, forceOCR, cancellation, progress);
    }
};

} // namespace pelorin
