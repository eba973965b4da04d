#include "core/recognition/ImageAnalysis.h"

#include "core/base/Text.h"

#include <algorithm>

namespace pelorin {
namespace {

bool holdsMoreThanOneLetterOrNumber(std::string_view text) {
    int found = 0;
    for (const std::string_view character : Text::graphemes(text)) {
        const std::u32string scalars = Text::codePoints(character);
        if (!scalars.empty() && Text::isLetterOrNumber(scalars.front()) && ++found > 1)
            return true;
    }
    return false;
}

} // namespace

bool ImageAnalysis::containsText() const {
    return std::any_of(lines.begin(), lines.end(), [](const ImageTextLine& line) {
        return line.confidence >= minimumLineConfidence &&
               holdsMoreThanOneLetterOrNumber(line.text);
    });
}

std::string ImageAnalysis::recognizedText() const {
    std::string text;
    bool first = true;
    for (const ImageTextLine& line : lines) {
        if (line.confidence < minimumLineConfidence)
            continue;
        if (!first)
            text += ' ';
        text += line.text;
        first = false;
    }
    return text;
}

} // namespace pelorin
