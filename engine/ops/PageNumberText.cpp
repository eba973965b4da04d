#include "engine/ops/PageNumberText.h"

#include "core/base/Text.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace pelorin::engine {

namespace {

// The roman numeral of a number from 1 to 3999, in lower case.
std::string roman(int number) {
    static constexpr std::pair<int, std::string_view> digits[] = {
        {1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
        {40, "xl"},  {10, "x"},   {9, "ix"},  {5, "v"},    {4, "iv"},  {1, "i"}};
    std::string written;
    for (const auto& [value, digit] : digits) {
        for (; number >= value; number -= value) {
            written += digit;
        }
    }
    return written;
}

int romanDigit(char c) {
    switch (c) {
    case 'i':
        return 1;
    case 'v':
        return 5;
    case 'x':
        return 10;
    case 'l':
        return 50;
    case 'c':
        return 100;
    case 'd':
        return 500;
    case 'm':
        return 1000;
    default:
        return 0;
    }
}

// A well-formed roman numeral, all in lower or all in upper case ("iv", "XII"; not "civil" or
// "iiii"): one that reads back as the numeral of its own value.
bool romanNumeral(std::string_view word) {
    const auto lower = Text::lowercased(word);
    if (word.empty() || word.size() > 12 ||
        (lower != word && std::any_of(word.begin(), word.end(), [](char c) {
             return std::islower(static_cast<unsigned char>(c)) != 0;
         }))) {
        return false;
    }
    int value = 0;
    for (std::size_t i = 0; i < lower.size(); ++i) {
        const int digit = romanDigit(lower[i]);
        if (digit == 0) {
            return false;
        }
        const int next = i + 1 < lower.size() ? romanDigit(lower[i + 1]) : 0;
        value += digit < next ? -digit : digit;
    }
    return value > 0 && value < 4000 && roman(value) == lower;
}

} // namespace

std::string PageNumberText::shape(std::string_view text) {
    std::string shaped;
    for (const char c : Text::trim(text)) {
        if (std::isdigit(static_cast<unsigned char>(c)) == 0) {
            shaped += c;
        } else if (shaped.empty() || shaped.back() != '#') {
            shaped += '#';
        }
    }
    return shaped;
}

bool PageNumberText::numberOnly(std::string_view text) {
    auto word = Text::trim(text);
    if (word.ends_with('.')) {
        word.pop_back();
    }
    return !word.empty() &&
           (std::all_of(word.begin(), word.end(),
                        [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }) ||
            romanNumeral(word));
}

bool PageNumberText::pageNumber(std::string_view text) {
    if (numberOnly(text)) {
        return true;
    }
    const auto shaped = Text::lowercased(shape(text));
    return shaped == "page #" || shaped == "# of #" || shaped == "page # of #" || shaped == "- # -";
}

bool PageNumberText::numberAtAnEnd(std::string_view text) {
    const auto trimmed = Text::trim(text);
    const auto first = trimmed.find(' ');
    const auto last = trimmed.rfind(' ');
    return first != std::string::npos && (numberOnly(std::string_view(trimmed).substr(0, first)) ||
                                          numberOnly(std::string_view(trimmed).substr(last + 1)));
}

} // namespace pelorin::engine
