#pragma once

#include <string_view>

namespace pelorin {

// The order in which a file manager sorts names for the user's locale: letter case is ignored
// and runs of digits compare by their numeric value, so "file 2" comes before "file 10". Built on
// one ICU collator of the default locale at secondary strength with numeric collation, made once
// and only read afterwards, so it may be used from any thread. Never fails: text that is not
// valid UTF-8 is compared as ICU reads it.
int finderCompare(std::string_view left, std::string_view right);

inline bool finderLess(std::string_view left, std::string_view right) {
    return finderCompare(left, right) < 0;
}

} // namespace pelorin
