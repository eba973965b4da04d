#pragma once

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace pelorin {

// True when every number is finite: neither infinite nor NaN. Records refuse other numbers where
// they enter, because a project file cannot hold them.
template <class Numbers> bool allFinite(const Numbers& numbers) {
    return std::ranges::all_of(numbers, [](double number) { return std::isfinite(number); });
}

inline bool allFinite(std::initializer_list<double> numbers) {
    return allFinite<std::initializer_list<double>>(numbers);
}

} // namespace pelorin
