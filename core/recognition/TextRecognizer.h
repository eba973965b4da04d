#pragma once

#include "core/recognition/RecognitionPageSource.h"

#include <string>
#include <vector>

namespace pelorin {

class CancellationFlag;

// One line of text that a recognizer found on a bitmap, as the engine reports it.
struct RecognizedLine {
    std::string text;     // UTF-8, possibly ending in one line feed
    float confidence = 0; // 0 to 100, as the engine reports it (it may stray outside)
    // The box in pixels of the bitmap, origin at its top-left corner, y downward: left and top
    // are the first pixels inside, right and bottom the first outside.
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    friend bool operator==(const RecognizedLine&, const RecognizedLine&) = default;
};

// A text recognition engine. One recognizer is used by one thread only.
class TextRecognizer {
public:
    virtual ~TextRecognizer() = default;

    // The lines of text on the image in the engine's reading order. The engine reads
    // `cancellation` as it works and stops soon after it is set, throwing CancellationError.
    // Throws LocalError when the engine fails on the image.
    virtual std::vector<RecognizedLine> read(const RecognitionImage& image,
                                             const CancellationFlag& cancellation) = 0;
};

} // namespace pelorin
