/*
 * Checks how a ReviewRegions reply is read from JSON, how an ImageRegion finds its element in a
 * structure plan, and how two replies compare. The JSON tests go through the shared round-trip and
 * failing-path helpers, while the lookup and equality tests build their values in memory. No state
 * passes between the tests, so each can run alone.
 */
#include "core/model/ReviewRegions.h"

#include "tests/support/RecordJson.h"

#include <gtest/gtest.h>

namespace pelorin {
namespace {

using test::BrokenDocument;

// The first region carries the optional pixels, content_id and node_id; the second leaves them out
// and has empty arrays, so one document covers both shapes. The 400.5 shows that bounds take
// fractions, which pixels refuse in the test below.
constexpr const char* fullReply =
    R"({"regions":[{"id":"r1","page":2,"bounds":[72,100,300,400.5],"page_size":[612,792],)"
    R"("pixels":[640,480],"content_id":"c7","node_id":"n3","nearby_text":"Figure 1"},)"
    R"({"id":"r2","page":3,"bounds":[],"page_size":[],"nearby_text":""}],)"
    R"("formulas":{"n9":"x^2"}})";

TEST(ReviewRegions, FullReplyRoundTrips) {
    const auto reply = test::expectRoundTrip<ReviewRegions>(fullReply);
    ASSERT_EQ(reply.regions.size(), 2u);
    EXPECT_EQ(reply.regions[0].pixels, (std::vector<std::int64_t>{640, 480}));
    EXPECT_FALSE(reply.regions[1].pixels);
    EXPECT_EQ(reply.formulas.at("n9"), "x^2");
    EXPECT_EQ(test::expectRoundTrip<ReviewRegions>(R"({"regions":[],"formulas":{}})"),
              ReviewRegions{});
}

TEST(ReviewRegions, BrokenRepliesFailAtTheirPath) {
    // The last member is the expected error path, with dots before keys and brackets around array
    // indexes. Each document has a single fault, so only one path can be right.
    const BrokenDocument cases[] = {
        {"no formulas", R"({"regions":[]})", "formulas"},
        {"formula not text", R"({"regions":[],"formulas":{"n":1}})", "formulas.n"},
        {"region without nearby text",
         R"({"regions":[{"id":"r","page":1,"bounds":[],"page_size":[]}],"formulas":{}})",
         "regions[0].nearby_text"},
        {"fractional pixels",
         R"({"regions":[{"id":"r","page":1,"bounds":[],"page_size":[],"pixels":[1.5],)"
         R"("nearby_text":""}],"formulas":{}})",
         "regions[0].pixels[0]"},
    };
    for (const auto& broken : cases)
        test::expectFailsAtPath<ReviewRegions>(broken);
}

TEST(ImageRegion, ElementIsTheFirstItemMatchingByNodeOrContent) {
    // Plan order decides between two matches. With n3 and c2 the answer is F1, because it holds c2
    // and stands before n3; with n3 and c3 it is n3, because F2 comes later. Searching by node id
    // first and by content second would break the F1 case.
    const std::vector<StructureItem> plan = {
        StructureItem::make("S1", "Sect", std::nullopt, {}),
        StructureItem::make("F1", "Figure", "S1", {"c1", "c2"}),
        StructureItem::make("n3", "Figure", "S1", {}),
        StructureItem::make("F2", "Figure", "S1", {"c3"}),
    };
    struct Case {
        const char* name;
        std::optional<std::string> nodeID;
        std::optional<std::string> contentID;
        std::optional<std::string> element;
    };
    const Case cases[] = {
        {"neither id", std::nullopt, std::nullopt, std::nullopt},
        {"by node id", "n3", std::nullopt, "n3"},
        {"unknown node, known content", "zz", "c3", "F2"},
        {"content match before a later node match", "n3", "c2", "F1"},
        {"node match before a later content match", "n3", "c3", "n3"},
        {"nothing matches", "zz", "c9", std::nullopt},
        {"node id compared exactly", "N3", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        ImageRegion region;
        region.nodeID = c.nodeID;
        region.contentID = c.contentID;
        const auto found = region.element(plan);
        EXPECT_EQ(found ? std::optional(found->id) : std::nullopt, c.element) << c.name;
    }
    EXPECT_FALSE(ImageRegion{}.element({}));
}

TEST(ReviewRegions, EqualityComparesTextsCanonicallyAndIdsExactly) {
    ReviewRegions base;
    // These bytes are é as one code point, while the other reply spells it as e plus a combining
    // acute accent. Both the formula text and the nearby text must compare equal across the two
    // spellings.
    base.formulas["n1"] = "\xC3\xA9";
    base.regions.emplace_back().nearbyText = "Caf\xC3\xA9";
    ReviewRegions decomposed;
    decomposed.formulas["n1"] = "e\xCC\x81";
    decomposed.regions.emplace_back().nearbyText = "Cafe\xCC\x81";
    EXPECT_EQ(base, decomposed);
    ReviewRegions otherKey = base;
    // The key differs from the base only in case, which is enough to make the replies unequal.
    otherKey.formulas = {{"N1", "\xC3\xA9"}};
    EXPECT_NE(base, otherKey);
    ReviewRegions otherNode = base;
    otherNode.regions[0].nodeID = "n";
    EXPECT_NE(base, otherNode);
}

} // namespace
} // namespace pelorin
