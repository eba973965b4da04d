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

ImageLabel ImageLabel::fromJson(const json::ObjectReader& reader) {
    return {reader.required<std::string>("name"), reader.required<float>("confidence")};
}

json::OrderedValue ImageLabel::toJson() const {
    return json::ObjectWriter().add("name", name).add("confidence", confidence).take();
}

ImageTextLine ImageTextLine::fromJson(const json::ObjectReader& reader) {
    return {reader.required<std::string>("text"), reader.required<float>("confidence")};
}

json::OrderedValue ImageTextLine::toJson() const {
    return json::ObjectWriter().add("text", text).add("confidence", confidence).take();
}

ImageAnalysis ImageAnalysis::fromJson(const json::ObjectReader& reader) {
    return {reader.required<std::string>("regionID"),
            reader.required<std::vector<ImageLabel>>("labels"),
            reader.required<std::vector<ImageTextLine>>("lines")};
}

json::OrderedValue ImageAnalysis::toJson() const {
    return json::ObjectWriter()
        .add("regionID", regionID)
        .add("labels", labels)
        .add("lines", lines)
        .take();
}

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
