#include "validator/LanguageTag.h"

namespace pelorin::validator {

namespace {

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

bool isWellFormedLanguageTag(std::string_view tag) {
    bool first = true;
    while (true) {
        std::size_t end = tag.find('-');
        std::string_view subtag = tag.substr(0, end);
        if (subtag.empty() || subtag.size() > 8) {
            return false;
        }
        for (char c : subtag) {
            if (!isLetter(c) && (first || !isDigit(c))) {
                return false;
            }
        }
        if (end == std::string_view::npos) {
            return true;
        }
        tag.remove_prefix(end + 1);
        first = false;
    }
}

} // namespace pelorin::validator
