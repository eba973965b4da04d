#include "validator/LanguageTag.h"

#include <gtest/gtest.h>

namespace pelorin::validator {
namespace {

struct TagCase {
    const char* tag;
    bool wellFormed;
};

TEST(LanguageTag, AcceptsSubtagsOfOneToEightAlphanumericsWithALetterPrimary) {
    const TagCase cases[] = {
        {"en", true},
        {"en-US", true},
        {"p", true},
        {"portugue", true},
        {"PT", true},
        {"pt-1234abcd", true},
        {"zh-Hant-TW", true},
        {"x-private", true},
        {"", false},
        {"portugues", false},
        {"1en", false},
        {"-US", false},
        {"en-", false},
        {"en--US", false},
        {"pt-1234abcde", false},
        {"\xD0\xBF\xD1\x82", false},
        {"en US", false},
        {"en_US", false},
    };
    for (const TagCase& c : cases) {
        EXPECT_EQ(isWellFormedLanguageTag(c.tag), c.wellFormed) << '"' << c.tag << '"';
    }
}

} // namespace
} // namespace pelorin::validator
