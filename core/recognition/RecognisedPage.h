#pragma once

#include "core/model/LocalTranscript.h"
#include "core/recognition/TextRecognizer.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pelorin {

// How the lines a recognizer found on a bitmap of `width` by `height` pixels become a
// transcript page.
namespace RecognisedPage {

// The line's text without the engine's final line feed; nothing when it is empty or only white
// space, which the engine reports for marks it could not read.
std::optional<std::string> text(const RecognizedLine& found);

// The engine's confidence (0 to 100) as a fraction held to 0 to 1.
float confidence(const RecognizedLine& found);

// The line as the transcript keeps it: its text without the final line feed, its confidence
// divided by 100 and held to 0 to 1, and its box as fractions of the bitmap with the origin at
// the bottom-left corner. Nothing for a line whose text is empty or only white space.
std::optional<OCRLine> line(const RecognizedLine& found, int width, int height);

// Page `page` (1-based) made of the lines kept, in the order found: their texts joined by line
// feeds, the smallest of their confidences (none without lines) and the lines (an empty list
// when none were kept).
TranscriptPage make(std::int64_t page, const std::vector<RecognizedLine>& found, int width,
                    int height);

} // namespace RecognisedPage
} // namespace pelorin
