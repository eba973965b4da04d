#include "core/recognition/ImageDescriptionDraft.h"

#include "core/base/LocalError.h"
#include "core/base/Text.h"

#include <algorithm>
#include <string>

namespace pelorin::ImageDescriptionDraft {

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
