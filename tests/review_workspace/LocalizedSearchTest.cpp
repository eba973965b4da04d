// Localized containment: letter case is ignored, accents are not, and nothing is trimmed.

#include "core/base/LocalizedSearch.h"

#include <gtest/gtest.h>

namespace pelorin::test {
namespace {

// One search: whether the query is expected somewhere in the text. The name appears in the failure
// message.
struct SearchCase {
    const char* name;
    const char* text;
    const char* query;
    bool found;
};

// The rows with a final space belong together: "reader " occurs in "Reader testing", where a space
// follows the word, but not in "Reader", which a trimmed query would match.
const SearchCase searchCases[] = {
    {"emptyQuery", "Anything", "", true},
    {"emptyText", "", "a", false},
    {"sameCase", "Meaningful alternatives", "alternatives", true},
    {"otherCase", "Meaningful alternatives", "MEANINGFUL", true},
    {"accentKept", "Résumé layout", "resume", false},
    {"accentOtherCase", "Résumé layout", "RÉSUMÉ", true},
    {"notTrimmed", "Reader testing", "reader ", true},
    {"trailingSpaceAtEnd", "Reader", "reader ", false},
    {"midWord", "Perception", "cept", true},
};

TEST(LocalizedSearch, ComparesCaseInsensitivelyKeepingAccents) {
    for (const SearchCase& row : searchCases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(localizedCaseInsensitiveContains(row.text, row.query, "en_US"), row.found);
    }
}

// Case folding: nothing but case is ignored, and the Turkic i follows the locale.
TEST(LocalizedSearch, CaseFoldedContainment) {
    struct FoldCase {
        const char* name;
        const char* text;
        const char* query;
        const char* locale;
        bool found;
    };
    // Folding may change the length: "ß" becomes "ss", so "straße" matches "STRASSE". In Turkish
    // "İ" folds to "i" and "I" to "ı", while elsewhere "I" folds to "i" and the dotless query
    // finds nothing. The language code "tr" is enough without a region.
    const FoldCase cases[] = {
        {"emptyQuery", "", "", "en_US", true},
        {"upperText", "FF", "ff", "en_US", true},
        {"sharpS", "STRASSE", "straße", "en_US", true},
        {"accentKept", "Résumé", "resume", "en_US", false},
        {"notTrimmed", "ab", "b ", "en_US", false},
        {"dotlessIOutsideTurkish", "I", "ı", "en_US", false},
        {"dottedCapitalInTurkish", "İstanbul", "i", "tr_TR", true},
        {"dotlessInTurkish", "ISPARTA", "ı", "tr", true},
    };
    for (const FoldCase& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(caseFoldedContains(row.text, row.query, row.locale), row.found);
    }
}

} // namespace
} // namespace pelorin::test
