#include "core/model/PDFContentItem.h"

#include "core/json/JsonText.h"

#include "tests/support/RecordJson.h"

#include <gtest/gtest.h>

#include <string>

namespace pelorin {
namespace {

TEST(PDFContentItem, ChildrenAbsentAndEmptyStayDistinct) {
    const auto absent =
        test::expectRoundTrip<PDFContentItem>(R"({"id":"a","page":1,"kind":"form","text":""})");
    EXPECT_FALSE(absent.children);
    const auto empty = test::expectRoundTrip<PDFContentItem>(
        R"({"id":"a","page":1,"kind":"form","text":"","children":[]})");
    ASSERT_TRUE(empty.children);
    EXPECT_TRUE(empty.children->empty());
    EXPECT_NE(absent, empty);
}

TEST(PDFContentItem, RunsRoundTripInReadingOrder) {
    const auto item = test::expectRoundTrip<PDFContentItem>(
        R"({"id":"t","page":2,"kind":"text","text":"Hi you","bounds":[0,0,10,5],)"
        R"("children":[{"id":"t.0","page":2,"kind":"text","text":"Hi","bounds":[0,0,4,5]},)"
        R"({"id":"t.1","page":2,"kind":"text","text":"you"}]})");
    ASSERT_EQ(item.children->size(), 2u);
    EXPECT_EQ(item.children->at(1).text, "you");
}

TEST(PDFContentItem, ABrokenRunFailsTheWholeItem) {
    const test::BrokenDocument cases[] = {
        {"run without text",
         R"({"id":"t","page":1,"kind":"text","text":"","children":[{"id":"r","page":1,)"
         R"("kind":"text"}]})",
         "children[0].text"},
        {"run of runs with page as text",
         R"({"id":"t","page":1,"kind":"text","text":"","children":[{"id":"r","page":1,)"
         R"("kind":"text","text":"","children":[{"id":"s","page":"1","kind":"","text":""}]}]})",
         "children[0].children[0].page"},
        {"no id", R"({"page":1,"kind":"text","text":""})", "id"},
    };
    for (const auto& broken : cases)
        test::expectFailsAtPath<PDFContentItem>(broken);
}

TEST(PDFContentItem, EqualityReachesIntoRuns) {
    const PDFContentItem base = test::readRecord<PDFContentItem>(
        R"({"id":"t","page":1,"kind":"text","text":"x","children":[{"id":"r","page":1,)"
        R"("kind":"text","text":"Caf\u00e9"}]})");
    struct Case {
        const char* name;
        std::string runText;
        std::string runId;
        bool equal;
    };
    const Case cases[] = {
        {"decomposed run text", "Cafe\xCC\x81", "r", true},
        {"run text case differs", "CAF\xC3\x89", "r", false},
        {"run id differs", "Caf\xC3\xA9", "R", false},
    };
    for (const auto& c : cases) {
        PDFContentItem other = base;
        other.children->at(0).text = c.runText;
        other.children->at(0).id = c.runId;
        EXPECT_EQ(base == other, c.equal) << c.name;
    }
}

// Runs nested as deep as the parser allows read, write and compare; one level more is refused
// by the parser before any record is built.
TEST(PDFContentItem, NestingIsBoundedByTheParser) {
    const auto nested = [](std::size_t levels) {
        std::string text;
        for (std::size_t i = 0; i < levels; ++i) {
            text += R"({"id":"x","page":1,"kind":"text","text":"","children":[)";
        }
        text += R"({"id":"x","page":1,"kind":"text","text":""})";
        for (std::size_t i = 0; i < levels; ++i)
            text += "]}";
        return text;
    };
    const std::size_t deepest = (json::defaultMaxDepth - 1) / 2;
    const auto item = test::readRecord<PDFContentItem>(nested(deepest));
    EXPECT_EQ(test::writeRecord(item), nested(deepest));
    EXPECT_EQ(item, test::readRecord<PDFContentItem>(nested(deepest)));
    EXPECT_THROW(test::readRecord<PDFContentItem>(nested(deepest + 1)), json::JsonError);
}

} // namespace
} // namespace pelorin
