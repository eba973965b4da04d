#pragma once

#include <string_view>

namespace pelorin::ContrastAudit {

// The scope of every text contrast result, shown with it and written into reports.
inline constexpr std::string_view scope =
    "Measures selectable text as rendered on this computer, line by line. It does not read text "
    "inside images or settle the review checklist. A line with several colors reports its "
    "weakest word.";

} // namespace pelorin::ContrastAudit
