#include "engine/inspect/ColorText.h"

#include <algorithm>
#include <cmath>

namespace pelorin::engine::ColorText {

namespace {

std::string hex(double red, double green, double blue) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text = "#";
    for (double channel : {red, green, blue}) {
        const auto byte = static_cast<int>(std::lround(std::clamp(channel, 0.0, 1.0) * 255));
        text += digits[byte >> 4];
        text += digits[byte & 0x0F];
    }
    return text;
}

} // namespace

std::optional<std::string> fromDeviceComponents(const std::vector<double>& components) {
    switch (components.size()) {
    case 1:
        return hex(components[0], components[0], components[0]);
    case 3:
        return hex(components[0], components[1], components[2]);
    case 4: {
        const double black = components[3];
        return hex(1 - std::min(1.0, components[0] + black),
                   1 - std::min(1.0, components[1] + black),
                   1 - std::min(1.0, components[2] + black));
    }
    default:
        return std::nullopt;
    }
}

} // namespace pelorin::engine::ColorText
