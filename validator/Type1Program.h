#pragma once

#include <optional>
#include <set>
#include <string>

namespace pelorin::validator {

// Reads a Type 1 font program (the data of a /FontFile stream): decrypts its eexec part and
// lists the names of the glyphs in /CharStrings. Nothing when the program cannot be read.
std::optional<std::set<std::string>> type1GlyphNames(const std::string& program);

} // namespace pelorin::validator
