#pragma once

#include <string>
#include <string_view>

namespace pelorin::engine {

// What the text of a line says about page numbers, for telling page furniture and contents
// entries from the text a person reads.
struct PageNumberText {
    // The text trimmed, with each run of digits made one "#", so that "Page 3" and "Page 14"
    // have the same shape.
    static std::string shape(std::string_view text);

    // Nothing but a number: digits ("3", "11") or a lower- or upper-case roman numeral ("iv",
    // "XII"), with at most a closing full stop.
    static bool numberOnly(std::string_view text);

    // A page number as a page shows it: a number alone, "Page 3", "3 of 12", "Page 3 of 12" or
    // "- 3 -".
    static bool pageNumber(std::string_view text);

    // The text begins or ends with a word that is a number alone ("4 Chapter 1. Scope",
    // "2.3. Registering as a member 7"), as a running header with its page number does.
    static bool numberAtAnEnd(std::string_view text);
};

} // namespace pelorin::engine
