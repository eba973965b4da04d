/*
 * Filters and converts a recognizer's lines on their way into a transcript page. Each line passes
 * through the text filter first, and one dropped there adds nothing to the page's text, line list
 * or minimum confidence.
 */
#include "core/recognition/RecognisedPage.h"

#include "core/base/Text.h"

#include <algorithm>

namespace pelorin::RecognisedPage {

std::optional<std::string> text(const RecognizedLine& found) {
    std::string_view kept = found.text;
    if (kept.ends_with('\n')) {
        kept.remove_suffix(1);
    }
    // Trimming only decides whether the line is blank; a kept line retains its outer spaces.
    if (Text::trim(kept).empty()) {
        return std::nullopt;
    }
    return std::string(kept);
}

float confidence(const RecognizedLine& found) {
    return std::clamp(found.confidence / 100.0F, 0.0F, 1.0F);
}

std::optional<OCRLine> line(const RecognizedLine& found, int width, int height) {
    auto kept = text(found);
    if (!kept) {
        return std::nullopt;
    }
    // Doubles avoid integer division. With a height of 1000, top 100 and bottom 150 give a bottom
    // edge of 0.85 and a height of 0.05.
    const double across = width;
    const double down = height;
    return OCRLine::make(std::move(*kept), found.left / across, (down - found.bottom) / down,
                         (found.right - found.left) / across, (found.bottom - found.top) / down,
                         confidence(found));
}

TranscriptPage make(std::int64_t page, const std::vector<RecognizedLine>& found, int width,
                    int height) {
    std::vector<OCRLine> lines;
    std::string text;
    std::optional<float> minimum;
    for (const auto& candidate : found) {
        auto kept = line(candidate, width, height);
        if (!kept) {
            continue;
        }
        if (!lines.empty()) {
            text += '\n';
        }
        text += kept->text;
        // The first kept line is compared with itself, so it sets the minimum. This must read the
        // line before it is moved below.
        minimum = std::min(minimum.value_or(kept->confidence), kept->confidence);
        lines.push_back(std::move(*kept));
    }
    return TranscriptPage::make(page, std::move(text), TranscriptPage::recognisedMethod, minimum,
                                std::move(lines));
}

} // namespace pelorin::RecognisedPage
