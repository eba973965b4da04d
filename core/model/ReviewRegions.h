#pragma once

#include "core/json/Json.h"
#include "core/model/ImageRegion.h"

#include <map>
#include <string>
#include <vector>

namespace pelorin {

// The engine's reply on the images and formulas of a PDF, for the image and formula review.
struct ReviewRegions {
    std::vector<ImageRegion> regions; // in the engine's order
    // Formula text the engine extracted, by the id of the structure element it belongs to.
    std::map<std::string, std::string> formulas;

    static ReviewRegions fromJson(const json::ObjectReader& reader);
    json::OrderedValue toJson() const;

    // Element ids compare exactly, formula texts by canonical equivalence.
    bool operator==(const ReviewRegions& other) const;
};

} // namespace pelorin
