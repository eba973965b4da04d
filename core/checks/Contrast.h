#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// WCAG 2 contrast of colours written as hexadecimal text, and the nearest colour that reaches a
// target ratio. Pure functions, safe on any thread.
namespace pelorin::Contrast {

// Relative luminance (0...1) of a colour text in the lenient form: after trimming white space
// and removing every "#", exactly six hexadecimal characters ("ffffff", " #FFFFFF\n").
std::optional<double> luminance(std::string_view color);

// The contrast ratio (1...21) of two colour texts in either order; nothing when either is not a
// colour.
std::optional<double> ratio(std::string_view first, std::string_view second);

// The ratio of two relative luminances.
double ratioOfLuminances(double first, double second);

// The colour nearest to `color` (strict form "#RRGGBB") that reaches `target` (1...21) against
// `background` (lenient form), moving toward black or toward white, as "#RRGGBB" in upper case.
// The colour itself, upper-cased, when it already reaches the target; nothing when the input is
// invalid or neither black nor white reaches the target.
std::optional<std::string> suggestion(std::string_view color, std::string_view background,
                                      double target);

// "#RRGGBB" with upper-case digits for a 24-bit colour.
std::string colorText(std::uint32_t rgb);

// The 24-bit value of a text of exactly seven characters whose last six are hexadecimal (the
// first is not examined); nothing otherwise.
std::optional<std::uint32_t> sevenCharacterColor(std::string_view text);

} // namespace pelorin::Contrast
