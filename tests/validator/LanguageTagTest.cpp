#include "validator/LanguageTag.h"

#include <gtest/gtest.h>

namespace pelorin::validator {
namespace {

struct TagCase {
    const char* tag;
    bool wellFormed;
    bool rfc1766; // letters only
};

// RFC 3066 and its successors allow digits after the primary subtag; RFC 1766 allows letters only.
TEST(LanguageTag, AcceptsSubtagsOfOneToEightAlphanumericsWithALetterPrimary) {
    const TagCase cases[] = {
        {"en", true, true},
        {"en-US", true, true},
        {"p", true, true},
        {"portugue", true, true},
        {"PT", true, true},
        {"pt-1234abcd", true, false},
        {"es-419", true, false},
        {"zh-Hant-TW", true, true},
        {"x-private", true, true},
        {"", false, false},
        {"portugues", false, false},
        {"1en", false, false},
        {"-US", false, false},
        {"en-", false, false},
        {"en--US", false, false},
        {"pt-1234abcde", false, false},
        {"\xD0\xBF\xD1\x82", false, false},
        {"en US", false, false},
        {"en_US", false, false},
    };
    for (const TagCase& c : cases) {
        EXPECT_EQ(isWellFormedLanguageTag(c.tag), c.wellFormed) << '"' << c.tag << '"';
        EXPECT_EQ(isRfc1766LanguageTag(c.tag), c.rfc1766) << '"' << c.tag << '"';
    }
}

} // namespace
} // namespace pelorin::validator
