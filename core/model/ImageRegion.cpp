#include "core/model/ImageRegion.h"

#include "core/base/TextEquality.h"

#include <algorithm>

namespace pelorin {

std::optional<StructureItem> ImageRegion::element(const std::vector<StructureItem>& plan) const {
    const auto holds = [this](const StructureItem& item) {
        if (nodeID && item.id == *nodeID)
            return true;
        return contentID && std::ranges::find(item.content, *contentID) != item.content.end();
    };
    const auto found = std::ranges::find_if(plan, holds);
    if (found == plan.end())
        return std::nullopt;
    return *found;
}

ImageRegion ImageRegion::fromJson(const json::ObjectReader& reader) {
    return {reader.required<std::string>("id"),
            reader.required<std::int64_t>("page"),
            reader.required<std::vector<double>>("bounds"),
            reader.required<std::vector<double>>("page_size"),
            reader.optional<std::vector<std::int64_t>>("pixels"),
            reader.optional<std::string>("content_id"),
            reader.optional<std::string>("node_id"),
            reader.required<std::string>("nearby_text")};
}

json::OrderedValue ImageRegion::toJson() const {
    return json::ObjectWriter()
        .add("id", id)
        .add("page", page)
        .add("bounds", bounds)
        .add("page_size", pageSize)
        .add("pixels", pixels)
        .add("content_id", contentID)
        .add("node_id", nodeID)
        .add("nearby_text", nearbyText)
        .take();
}

bool ImageRegion::operator==(const ImageRegion& other) const {
    return id == other.id && page == other.page && bounds == other.bounds &&
           pageSize == other.pageSize && pixels == other.pixels && contentID == other.contentID &&
           nodeID == other.nodeID && TextEquality::equal(nearbyText, other.nearbyText);
}

} // namespace pelorin
