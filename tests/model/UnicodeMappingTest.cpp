#include "core/model/UnicodeMapping.h"

#include "tests/support/RecordJson.h"

#include <gtest/gtest.h>

namespace pelorin {
namespace {

using test::BrokenDocument;

TEST(UnicodeMapping, RoundTripsAndIsIdentifiedByItsCode) {
    const auto mapping = test::expectRoundTrip<UnicodeMapping>(R"({"code":"0041","text":""})");
    EXPECT_EQ(mapping, (UnicodeMapping{"0041", ""}));
    EXPECT_EQ(mapping.id(), "0041");
}

TEST(UnicodeMapping, BrokenDocumentsFailAtTheirPath) {
    const BrokenDocument cases[] = {
        {"no code", R"({"text":"A"})", "code"},
        {"numeric code", R"({"code":65,"text":"A"})", "code"},
        {"no text", R"({"code":"41"})", "text"},
        {"null text", R"({"code":"41","text":null})", "text"},
    };
    for (const auto& broken : cases)
        test::expectFailsAtPath<UnicodeMapping>(broken);
}

TEST(UnicodeMapping, EqualityComparesTextCanonicallyAndCodeExactly) {
    const UnicodeMapping base{"0a", "\xC3\xA9"};
    EXPECT_EQ(base, (UnicodeMapping{"0a", "e\xCC\x81"}));
    EXPECT_NE(base, (UnicodeMapping{"0A", "\xC3\xA9"}));
    EXPECT_NE(base, (UnicodeMapping{"0a", "\xC3\x89"}));
}

} // namespace
} // namespace pelorin
