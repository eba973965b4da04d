/*
 * Covers reading, identity and comparison of PageLabelRange records. Each range is identified by
 * its page alone, and broken JSON must fail at the path of the faulty key.
 */
#include "core/model/PageLabelRange.h"

#include "tests/support/RecordJson.h"

#include <gtest/gtest.h>

namespace pelorin {
namespace {

using test::BrokenDocument;

TEST(PageLabelRange, RoundTripsAndIsIdentifiedByItsPage) {
    const auto range =
        test::expectRoundTrip<PageLabelRange>(R"({"page":5,"style":"","prefix":"A-","start":1})");
    EXPECT_EQ(range, (PageLabelRange{5, "", "A-", 1}));
    EXPECT_EQ(range.id(), 5);
    // Style and prefix differ from the range above, yet the id is the same because the page is 5
    // in both.
    EXPECT_EQ((PageLabelRange{5, "D", "", 1}).id(), range.id());
}

TEST(PageLabelRange, BrokenDocumentsFailAtTheirPath) {
    // The last row expects an empty path, since the document itself is wrong and no key has been
    // entered yet.
    const BrokenDocument cases[] = {
        {"no page", R"({"style":"D","prefix":"","start":1})", "page"},
        {"no style", R"({"page":1,"prefix":"","start":1})", "style"},
        {"null prefix", R"({"page":1,"style":"D","prefix":null,"start":1})", "prefix"},
        {"no start", R"({"page":1,"style":"D","prefix":""})", "start"},
        {"start as text", R"({"page":1,"style":"D","prefix":"","start":"1"})", "start"},
        {"not an object", R"([1])", ""},
    };
    for (const auto& broken : cases)
        test::expectFailsAtPath<PageLabelRange>(broken);
}

TEST(PageLabelRange, EqualityComparesPrefixCanonicallyAndStyleExactly) {
    const PageLabelRange base{1, "r", "\xC3\x85-", 1};
    EXPECT_EQ(base, (PageLabelRange{1, "r", "A\xCC\x8A-", 1}));
    // Only the case of the style changes here; the next line does the same to the prefix letter,
    // U+00C5 against U+00E5.
    EXPECT_NE(base, (PageLabelRange{1, "R", "\xC3\x85-", 1}));
    EXPECT_NE(base, (PageLabelRange{1, "r", "\xC3\xA5-", 1}));
    EXPECT_NE(base, (PageLabelRange{1, "r", "\xC3\x85-", 2}));
    EXPECT_NE(base, (PageLabelRange{2, "r", "\xC3\x85-", 1}));
}

} // namespace
} // namespace pelorin
