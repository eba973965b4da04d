#include "validator/GlyphNames.h"

#include <algorithm>
#include <iterator>

namespace pelorin::validator {

namespace {

constexpr std::string_view adobeGlyphNames[] = {
#include "validator/AdobeGlyphNames.inc"
};

constexpr std::string_view standardGlyphNames[] = {
#include "validator/StandardGlyphNames.inc"
};

bool isUpperHex(std::string_view digits) {
    return std::all_of(digits.begin(), digits.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); });
}

bool isUnicodeForm(std::string_view name) {
    if (name.starts_with("uni")) {
        std::string_view digits = name.substr(3);
        return !digits.empty() && digits.size() % 4 == 0 && isUpperHex(digits);
    }
    if (name.starts_with("u")) {
        std::string_view digits = name.substr(1);
        return digits.size() >= 4 && digits.size() <= 6 && isUpperHex(digits);
    }
    return false;
}

bool isKnownComponent(std::string_view component) {
    return isUnicodeForm(component) ||
           std::binary_search(std::begin(adobeGlyphNames), std::end(adobeGlyphNames), component);
}

} // namespace

bool isKnownGlyphName(std::string_view name) {
    std::string_view base = name.substr(0, name.find('.'));
    if (base.empty()) {
        return false;
    }
    while (true) {
        std::size_t end = base.find('_');
        if (!isKnownComponent(base.substr(0, end))) {
            return false;
        }
        if (end == std::string_view::npos) {
            return true;
        }
        base.remove_prefix(end + 1);
    }
}

bool isStandardLatinOrSymbolName(std::string_view name) {
    return std::binary_search(std::begin(standardGlyphNames), std::end(standardGlyphNames), name);
}

} // namespace pelorin::validator
