#include "core/recognition/RecognisedPage.h"

#include "core/base/Text.h"

#include <algorithm>

namespace pelorin::RecognisedPage {

std::optional<OCRLine> line(const RecognizedLine& found, int width, int height) {
    std::string_view text = found.text;
    if (text.ends_with('\n')) {
        text.remove_suffix(1);
    }
    if (Text::trim(text).empty()) {
        return std::nullopt;
    }
    const double across = width;
    const double down = height;
    return OCRLine::make(std::string(text), found.left / across, (down - found.bottom) / down,
                         (found.right - found.left) / across, (found.bottom - found.top) / down,
                         std::clamp(found.confidence / 100.0F, 0.0F, 1.0F));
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
        minimum = std::min(minimum.value_or(kept->confidence), kept->confidence);
        lines.push_back(std::move(*kept));
    }
    return TranscriptPage::make(page, std::move(text), TranscriptPage::recognisedMethod, minimum,
                                std::move(lines));
}

} // namespace pelorin::RecognisedPage
