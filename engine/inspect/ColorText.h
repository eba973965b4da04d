#pragma once

#include <optional>
#include <string>
#include <vector>

// Colours in the text form of a colour edit: "#" and six upper-case hexadecimal digits.
namespace pelorin::engine::ColorText {

// A colour given by device components in 0..1, as annotation dictionaries give them: one for
// grey, three for RGB, four for CMYK (converted without a profile). None for no components
// (transparent) or any other count.
std::optional<std::string> fromDeviceComponents(const std::vector<double>& components);

} // namespace pelorin::engine::ColorText
