/*
 * Connects a recognition run to the PDF page source and the Tesseract recognizer, passing them as
 * factories to the recognize overload that takes services.
 */
#include "core/recognition/LocalTextRecognition.h"

#include "core/recognition/PDFPageSource.h"
#include "core/recognition/TesseractRecognizer.h"

#include <algorithm>
#include <thread>

namespace pelorin {

LocalTranscript LocalTextRecognition::recognize(ByteView pdf, bool forceOCR,
                                                CancellationFlag& cancellation,
                                                const Progress& progress) {
    // The caller keeps the bytes for the whole run, whose threads all end before it returns.
    const SharedBytes bytes(nullptr, pdf);
    // Read once per run and captured by value, so each recognizer is made with the same languages.
    const auto languages = TesseractRecognizer::configuredLanguages();
    const RecognitionServices services{
        [bytes] { return std::make_unique<PDFPageSource>(bytes); },
        [languages] { return std::make_unique<TesseractRecognizer>(languages); }, defaultThreads()};
    return recognize(services, pdf, forceOCR, cancellation, progress);
}

std::size_t LocalTextRecognition::defaultThreads() {
    // hardware_concurrency may return 0 when the count is unknown, which becomes 1; 16 becomes 8.
    return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8);
}

} // namespace pelorin
