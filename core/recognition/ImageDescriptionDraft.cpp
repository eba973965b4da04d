#include "core/recognition/ImageDescriptionDraft.h"

#include "core/base/LocalError.h"
#include "core/base/Text.h"

#include <algorithm>
#include <string>

namespace pelorin::ImageDescriptionDraft {

std::optional<std::string> compose(const ImageAnalysis& analysis, std::string_view nearbyText) {
    std::vector<std::string> sentences;
    std::string names;
    int named = 0;
    for (const ImageLabel& label : analysis.labels) {
        if (named == 3)
            break;
        if (label.confidence < minimumLabelConfidence)
            continue;
        std::string name = label.name;
        std::replace(name.begin(), name.end(), '_', ' ');
        names += (named++ == 0 ? "" : ", ") + name;
    }
    if (named > 0)
        sentences.push_back("Image that may show: " + names + ".");
    if (analysis.containsText())
        sentences.push_back("Text in the image: " + analysis.recognizedText());
    if (const std::string nearby = Text::trim(nearbyText); !nearby.empty())
        sentences.push_back("Nearby text: " + nearby);
    if (sentences.empty())
        return std::nullopt;

    std::string draft;
    for (const std::string& sentence : sentences)
        draft += (draft.empty() ? "" : " ") + sentence;
    return Text::graphemePrefix(draft, maximumLength);
}

std::vector<StructureItem> accepting(std::string_view description, std::string_view elementID,
                                     std::vector<StructureItem> plan) {
    std::string trimmed = Text::trim(description);
    // Every character takes at least one byte, so only a longer text needs counting.
    if (trimmed.empty() || (trimmed.size() > maximumDescriptionLength &&
                            Text::graphemeCount(trimmed) > maximumDescriptionLength))
        throw LocalError("Write a description of up to 10,000 characters first.");
    const auto element = std::find_if(
        plan.begin(), plan.end(), [elementID](const auto& item) { return item.id == elementID; });
    if (element == plan.end() || (element->role != "Figure" && element->role != "Formula"))
        throw LocalError(
            "Only a Figure or Formula element can take this description. Change its role first.");
    element->alt = std::move(trimmed);
    return plan;
}

} // namespace pelorin::ImageDescriptionDraft
