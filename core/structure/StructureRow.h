#pragma once

#include <string>
#include <string_view>

namespace pelorin {

// A row of the structure navigator. For now it holds the display name of a role code, which every
// place that shows a role uses.
struct StructureRow {
    // The words shown for a role code: "Heading 3" for "H3", "Header cell" for "TH"; a code
    // without a name of its own ("Document", "Table", "Figure") is shown as it stands. Codes
    // compare exactly, so "p" stays "p".
    static std::string name(std::string_view role);
};

} // namespace pelorin
