#pragma once

#include "core/json/Json.h"

#include <string>
#include <vector>

namespace pelorin {

// One classification label found in an image region.
struct ImageLabel {
    std::string name;
    float confidence = 0; // 0 to 1

    static ImageLabel fromJson(const json::ObjectReader& reader);
    json::OrderedValue toJson() const;
    friend bool operator==(const ImageLabel&, const ImageLabel&) = default;
};

// One line of text recognised in an image region.
struct ImageTextLine {
    std::string text;
    float confidence = 0; // 0 to 1

    static ImageTextLine fromJson(const json::ObjectReader& reader);
    json::OrderedValue toJson() const;
    friend bool operator==(const ImageTextLine&, const ImageTextLine&) = default;
};

// What was found in one image region, identified by the region's id.
struct ImageAnalysis {
    // Lines below this confidence are not trusted as the image's text.
    static constexpr float minimumLineConfidence = 0.5F;

    std::string regionID;
    std::vector<ImageLabel> labels;
    std::vector<ImageTextLine> lines;

    // True when a trusted line holds more than one letter or number (whole characters), so a
    // stray single letter or digit is not taken for text.
    bool containsText() const;
    // The trusted lines' texts, untrimmed, in order, joined with one space; empty when none.
    std::string recognizedText() const;

    // Keys are the field names ("regionID", "labels", "lines"), all required.
    static ImageAnalysis fromJson(const json::ObjectReader& reader);
    json::OrderedValue toJson() const;
    friend bool operator==(const ImageAnalysis&, const ImageAnalysis&) = default;
};

} // namespace pelorin
