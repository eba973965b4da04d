#pragma once

#include "core/json/Json.h"
#include "core/model/StructureItem.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pelorin {

// Where the engine found one image on a page. The record checks no lengths or values; the image
// review checks the box and page size before it crops.
struct ImageRegion {
    std::string id; // unique within one reply
    std::int64_t page = 0;
    std::vector<double> bounds;   // left, bottom, right, top in points, origin bottom-left
    std::vector<double> pageSize; // width and height of the displayed page in points
    std::optional<std::vector<std::int64_t>> pixels; // the engine's pixel figures, kept unchanged
    std::optional<std::string> contentID;            // the content item that draws the image
    std::optional<std::string> nodeID;               // the structure node that holds the image
    std::string nearbyText; // text near the image, context for description drafts

    // The first element of `plan`, in list order, whose id is the region's node id or whose
    // content holds the region's content id; nothing when none does.
    std::optional<StructureItem> element(const std::vector<StructureItem>& plan) const;

    static ImageRegion fromJson(const json::ObjectReader& reader);
    json::OrderedValue toJson() const;

    // Ids compare exactly, the nearby text by canonical equivalence.
    bool operator==(const ImageRegion& other) const;
};

} // namespace pelorin
