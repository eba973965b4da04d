#pragma once

#include <string_view>

namespace pelorin {

// Whether `text` contains `query` as a person reading in `locale` (an ICU locale name such as
// "en_US" or "de") would find it: collation-aware matching at secondary strength, so letter case
// is ignored and accents are kept ("résumé" finds "RÉSUMÉ" but not "resume"). Both texts are
// used as given, untrimmed; an empty query is contained in every text. Never fails: text that
// ICU cannot search is not found.
bool localizedCaseInsensitiveContains(std::string_view text, std::string_view query,
                                      const char* locale);

// Whether `text` contains `query` once both are case-folded (Unicode full case folding, with the
// dotted and dotless i of Turkish and Azerbaijani when `locale` names one of those languages), so
// "ff" finds "FF" and "ß" finds "SS". Unlike the search above, nothing but case is ignored: accents
// and invisible characters count. Both texts are used as given; an empty query is contained in
// every text. Never fails: text that is not valid UTF-8 is searched as ICU converts it.
bool caseFoldedContains(std::string_view text, std::string_view query, const char* locale);

} // namespace pelorin
