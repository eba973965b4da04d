#include "engine/ops/PageNumberText.h"

#include "core/base/Text.h"

#include <algorithm>
#include <cctype>
#include <regex>

namespace pelorin::engine {

namespace {

// A well-formed roman numeral, all in lower or all in upper case ("iv", "XII"; not "civil").
bool romanNumeral(std::string_view word) {
    static const std::regex numeral("m{0,3}(cm|cd|d?c{0,3})(xc|xl|l?x{0,3})(ix|iv|v?i{0,3})");
    const auto lower = Text::lowercased(word);
    return !word.empty() && word.size() <= 12 &&
           (lower == word || std::none_of(word.begin(), word.end(),
                                          [](char c) {
                                              return std::islower(static_cast<unsigned char>(c)) !=
                                                     0;
                                          })) &&
           std::regex_match(lower, numeral);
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
