#include "validator/LanguageTag.h"

namespace pelorin::validator {

namespace {

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDecimalDigit(char c) {
    return c >= '0' && c <= '9';
}

// Whether the tag is subtags of one to eight letters, or of letters and digits after the first
// when `digits` is true, separated by hyphens.
bool hasSubtags(std::string_view tag, bool digits) {
    bool first = true;
    while (true) {
        std::size_t end = tag.find('-');
        std::string_view subtag = tag.substr(0, end);
        if (subtag.empty() || subtag.size() > 8) {
            return false;
        }
        for (char c : subtag) {
            if (!isLetter(c) && (first || !digits || !isDecimalDigit(c))) {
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

} // namespace

bool isWellFormedLanguageTag(std::string_view tag) {
    return hasSubtags(tag, true);
}

bool isRfc1766LanguageTag(std::string_view tag) {
    return hasSubtags(tag, false);
}

} // namespace pelorin::validator
