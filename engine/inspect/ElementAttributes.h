#pragma once

#include <qpdf/QPDFObjectHandle.hh>

#include <optional>
#include <string>
#include <vector>

// Attributes of one structure element (ISO 32000-1, section 14.7.5 and 14.8.5).
namespace pelorin::engine::ElementAttributes {

// The value of attribute `key` (such as "/Scope") with owner `owner` (such as "/Table"): from the
// element's own attribute objects (/A), else from its attribute classes (/C, looked up in the
// structure tree root's /ClassMap). Null when no attribute object gives it.
QPDFObjectHandle find(QPDFObjectHandle element, QPDFObjectHandle classMap, const std::string& owner,
                      const std::string& key);

// The MathML of a formula: the first of its associated files (/AF) whose embedded file has the
// MIME type application/mathml+xml, or whose file name ends in ".mml" or ".mathml". Nothing
// when it has none, or when the file cannot be decoded or is larger than `maximumMathMLBytes`.
inline constexpr std::size_t maximumMathMLBytes = 1024 * 1024;
std::optional<std::string> mathml(QPDFObjectHandle element);

} // namespace pelorin::engine::ElementAttributes
