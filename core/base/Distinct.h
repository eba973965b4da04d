#pragma once

#include "core/base/Text.h"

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

// True when no two of `texts` are canonically equivalent (Text::canonicallyEqual), so "Café" with
// a precomposed é and "Cafe" followed by U+0301 COMBINING ACUTE ACCENT are one text.
template <class Range> bool allCanonicallyDistinct(const Range& texts) {
    std::set<std::string> seen;
    for (const auto& text : texts) {
        if (!seen.insert(Text::nfc(text)).second)
            return false;
    }
    return true;
}

} // namespace pelorin
