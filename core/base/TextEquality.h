#pragma once

// Equality of the texts inside records: texts are equal when they are canonically equivalent
// Unicode (a precomposed letter equals the letter followed by its combining mark), with no case
// folding and no trimming. Identifiers, role codes, kinds and hashes are not texts in this sense
// and compare byte for byte with ==.

#include "core/base/Text.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelorin::TextEquality {

inline bool equal(std::string_view a, std::string_view b) {
    return Text::canonicallyEqual(a, b);
}

// Element by element, in order.
inline bool equal(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    return std::ranges::equal(a, b, [](const std::string& x, const std::string& y) {
        return Text::canonicallyEqual(x, y);
    });
}

// An absent value equals only an absent one.
template <class T> bool equal(const std::optional<T>& a, const std::optional<T>& b) {
    if (!a || !b)
        return !a && !b;
    return equal(*a, *b);
}

} // namespace pelorin::TextEquality
