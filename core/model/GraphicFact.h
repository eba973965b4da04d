#pragma once

#include "core/json/Json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pelorin {

// The engine's fact on one painted shape or form-field border, measured against the 3:1 non-text
// contrast threshold of WCAG 2 (an element of the inspection's "graphics" list).
struct GraphicFact {
    std::string id;
    std::int64_t page = 0; // 1-based
    // What was painted: "fill" (a filled area) and "widget" (a form-field border) are treated
    // specially, any other kind is a plain graphic.
    std::string kind;
    std::vector<double> bounds;         // x0, y0, x1, y1: two opposite corners in page space
    std::optional<std::string> color;   // the painted colour as the engine resolved it
    bool rule = false;                  // a straight rule (a line), which is not measured
    std::optional<std::string> colorID; // id of the colour instruction that paints the shape

    static GraphicFact fromJson(const json::ObjectReader& reader);
    json::OrderedValue toJson() const;

    bool operator==(const GraphicFact&) const = default;
};

} // namespace pelorin
