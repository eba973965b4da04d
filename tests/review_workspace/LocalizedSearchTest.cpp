// Localized containment: letter case is ignored, accents are not, and nothing is trimmed.

#include "core/base/LocalizedSearch.h"

#include <gtest/gtest.h>

namespace pelorin::test {
namespace {

struct SearchCase {
    const char* name;
    const char* text;
    const char* query;
    bool found;
};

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

} // namespace
} // namespace pelorin::test
