#include "core/model/StructureItem.h"

#include "tests/support/RecordJson.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace pelorin {
namespace {

using test::BrokenDocument;

constexpr const char* everyKey =
    R"({"id":"S2","role":"TD","parent":"S1","content":["c1","c2"],"alt":"","language":"fr",)"
    R"("scope":"Row","headers":["h1"],"summary":"Totals","merges":["m2","m1"],)"
    R"("actual_text":"x","row_span":1,"col_span":0})";

TEST(StructureItem, FullElementRoundTrips) {
    const auto item = test::expectRoundTrip<StructureItem>(everyKey);
    EXPECT_EQ(item.alt, "");
    EXPECT_EQ(item.rowSpan, 1);
    EXPECT_EQ(item.merges, (std::vector<std::string>{"m2", "m1"}));
}

TEST(StructureItem, RequiredKeysAloneWriteBackAlone) {
    const auto item = test::readRecord<StructureItem>(
        R"({"id":"S","role":"P","content":[],"parent":null,"alt":null,"unknown":{}})");
    EXPECT_EQ(item, StructureItem::make("S", "P", std::nullopt, {}));
    EXPECT_EQ(test::writeRecord(item), R"({"id":"S","role":"P","content":[]})");
}

TEST(StructureItem, BrokenDocumentsFailAtTheirPath) {
    const BrokenDocument cases[] = {
        {"no content", R"({"id":"S","role":"P"})", "content"},
        {"no role", R"({"id":"S","content":[]})", "role"},
        {"content not text", R"({"id":"S","role":"P","content":[3]})", "content[0]"},
        {"span as text", R"({"id":"S","role":"TD","content":[],"row_span":"2"})", "row_span"},
        {"merges as text", R"({"id":"S","role":"P","content":[],"merges":"m"})", "merges"},
        {"numeric parent", R"({"id":"S","role":"P","parent":1,"content":[]})", "parent"},
    };
    for (const auto& broken : cases)
        test::expectFailsAtPath<StructureItem>(broken);
}

TEST(StructureItem, ComparableDropsEmptyValuesAndSpansOfOne) {
    const auto comparable = test::readRecord<StructureItem>(everyKey).comparable();
    EXPECT_FALSE(comparable.alt);
    EXPECT_FALSE(comparable.rowSpan);
    EXPECT_EQ(comparable.colSpan, 0);
    EXPECT_EQ(comparable.language, "fr");
    EXPECT_EQ(comparable.headers, (std::vector<std::string>{"h1"}));
    EXPECT_EQ(comparable.content, (std::vector<std::string>{"c1", "c2"}));

    auto emptied = StructureItem::make("S", "Table", "P", {});
    emptied.alt = emptied.language = emptied.actualText = emptied.scope = emptied.summary = "";
    emptied.headers.emplace();
    emptied.merges.emplace();
    emptied.rowSpan = emptied.colSpan = 1;
    const auto bare = StructureItem::make("S", "Table", "P", {});
    EXPECT_NE(emptied, bare);
    EXPECT_EQ(emptied.comparable(), bare);
    EXPECT_EQ(bare.comparable(), bare);
}

TEST(StructureItem, EqualityComparesTextsCanonicallyAndIdsExactly) {
    auto base = StructureItem::make("S", "Figure", std::nullopt, {"c"});
    base.alt = "Caf\xC3\xA9";
    auto decomposed = base;
    decomposed.alt = "Cafe\xCC\x81";
    auto upper = base;
    upper.alt = "CAF\xC3\x89";
    auto otherRole = base;
    otherRole.role = "figure";
    auto otherContent = base;
    otherContent.content = {"C"};
    EXPECT_EQ(base, decomposed);
    EXPECT_NE(base, upper);
    EXPECT_NE(base, otherRole);
    EXPECT_NE(base, otherContent);
}

bool contains(const std::vector<std::string>& list, const std::string& role) {
    return std::ranges::find(list, role) != list.end();
}

TEST(StructureItem, RoleTables) {
    const auto& roles = StructureItem::roles();
    ASSERT_EQ(roles.size(), 39u);
    EXPECT_EQ(roles.front(), "Document");
    EXPECT_EQ(roles[5], "H");
    EXPECT_EQ(roles.back(), "Artifact");
    for (const char* role : {"H", "H1", "H6", "Artifact", "TOCI", "BibEntry"}) {
        EXPECT_TRUE(contains(roles, role)) << role;
    }
    for (const char* role : {"Art", "NonStruct", "Private", "Annot", "p", "h1", "", " P"}) {
        EXPECT_FALSE(contains(roles, role)) << role;
    }

    const auto& common = StructureItem::commonRoles();
    EXPECT_EQ(common, (std::vector<std::string>{"P", "H1", "H2", "H3", "H4", "H5", "H6", "L", "LI",
                                                "Table", "Figure", "Caption", "Link", "Form",
                                                "Note", "Sect", "Artifact"}));

    const auto& combinable = StructureItem::combinableRoles();
    EXPECT_EQ(combinable.size(), 23u);
    for (const char* role : {"Figure", "Formula", "P", "H", "TOCI", "Reference"}) {
        EXPECT_TRUE(combinable.contains(role)) << role;
    }
    for (const char* role : {"Link", "Form", "L", "LI", "TH", "TD", "Document", "Artifact", "p"}) {
        EXPECT_FALSE(combinable.contains(role)) << role;
    }
    for (const auto& role : combinable)
        EXPECT_TRUE(contains(roles, role)) << role;
    for (const auto& role : common)
        EXPECT_TRUE(contains(roles, role)) << role;
}

} // namespace
} // namespace pelorin
