#pragma once

#include "core/project/LocalProject.h"

#include <cstddef>
#include <string>
#include <vector>

namespace pelorin {

// The strings of a project that identify its document and so must never reach the diagnostics
// log or report: its file names, titles, and the texts of its first structure nodes, form
// fields and links.
namespace DocumentStrings {

inline constexpr std::size_t maximumNodes = 5000;
inline constexpr std::size_t maximumFields = 1000;
inline constexpr std::size_t maximumLinks = 1000;

std::vector<std::string> of(const LocalProject& project);

} // namespace DocumentStrings

} // namespace pelorin
