#pragma once

#include <string_view>

namespace pelorin::validator {

// Whether a /Lang value is a well-formed language tag (BCP 47 syntax, RFC 5646): subtags of
// one to eight ASCII letters or digits separated by hyphens, the first of letters only.
bool isWellFormedLanguageTag(std::string_view tag);

// Whether a /Lang value is a language tag of RFC 1766, the syntax PDF 1.4 refers to: subtags of
// one to eight ASCII letters separated by hyphens.
bool isRfc1766LanguageTag(std::string_view tag);

} // namespace pelorin::validator
