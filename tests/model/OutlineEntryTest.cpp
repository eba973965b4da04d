#include "core/model/OutlineEntry.h"

#include "tests/support/RecordJson.h"

#include <gtest/gtest.h>

namespace pelorin {
namespace {

using test::BrokenDocument;

TEST(OutlineEntry, FullEntryRoundTrips) {
    const auto entry = test::expectRoundTrip<OutlineEntry>(
        R"({"id":"b2","parent":"b1","title":"Intro","page":3,"element":"12 0"})");
    EXPECT_EQ(entry, (OutlineEntry{"b2", "b1", "Intro", 3, "12 0"}));
}

TEST(OutlineEntry, NullPageAndParentReadAsAbsentAndAreLeftOut) {
    const auto entry = test::readRecord<OutlineEntry>(
        R"({"id":"b1","parent":null,"title":"","page":null,"extra":1})");
    EXPECT_EQ(entry, (OutlineEntry{"b1", std::nullopt, "", std::nullopt}));
    EXPECT_EQ(test::writeRecord(entry), R"({"id":"b1","title":""})");
}

TEST(OutlineEntry, BrokenDocumentsFailAtTheirPath) {
    const BrokenDocument cases[] = {
        {"no id", R"({"title":"A"})", "id"},
        {"numeric id", R"({"id":1,"title":"A"})", "id"},
        {"no title", R"({"id":"a"})", "title"},
        {"null title", R"({"id":"a","title":null})", "title"},
        {"page as text", R"({"id":"a","title":"A","page":"3"})", "page"},
        {"fractional page", R"({"id":"a","title":"A","page":1.5})", "page"},
        {"numeric parent", R"({"id":"a","parent":2,"title":"A"})", "parent"},
        {"numeric element", R"({"id":"a","title":"A","element":7})", "element"},
    };
    for (const auto& broken : cases)
        test::expectFailsAtPath<OutlineEntry>(broken);
}

TEST(OutlineEntry, EqualityComparesTitlesCanonicallyAndIdsExactly) {
    const OutlineEntry base{"a", "p", "Caf\xC3\xA9", 1};
    struct Case {
        const char* name;
        OutlineEntry other;
        bool equal;
    };
    const Case cases[] = {
        {"decomposed title", {"a", "p", "Cafe\xCC\x81", 1}, true},
        {"title case differs", {"a", "p", "CAF\xC3\x89", 1}, false},
        {"id case differs", {"A", "p", "Caf\xC3\xA9", 1}, false},
        {"parent absent", {"a", std::nullopt, "Caf\xC3\xA9", 1}, false},
        {"page absent", {"a", "p", "Caf\xC3\xA9", std::nullopt}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(base == c.other, c.equal) << c.name;
}

} // namespace
} // namespace pelorin
