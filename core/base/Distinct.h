#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>

namespace pelorin {

// True when no two elements of `elements` have the same key (compared exactly, byte for byte).
// `key` returns a text that lives as long as its element.
template <class Range, class Key = std::identity>
bool allDistinct(const Range& elements, Key key = {}) {
    std::set<std::string_view> seen;
    for (const auto& element : elements) {
        if (!seen.insert(std::string_view(std::invoke(key, element))).second)
            return false;
    }
    return true;
}

} // namespace pelorin
