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

} // namespace pelorin
