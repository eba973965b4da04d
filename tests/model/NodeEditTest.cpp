#include "core/model/NodeEdit.h"

#include "tests/support/RecordJson.h"

#include <gtest/gtest.h>

namespace pelorin {
namespace {

using test::BrokenDocument;

constexpr const char* fullNodeEdit =
    R"({"id":"n1","role":"H1","alt":"","language":"en-GB","scope":"Both","headers":["h1","h2"],)"
    R"("mathml":"<math/>","actual_text":"Intro","row_span":1,"col_span":3})";

TEST(NodeEdit, FullEditRoundTrips) {
    const auto edit = test::expectRoundTrip<NodeEdit>(fullNodeEdit);
    EXPECT_EQ(edit.alt, "");
    EXPECT_EQ(edit.headers, (std::vector<std::string>{"h1", "h2"}));
    EXPECT_EQ(edit.colSpan, 3);
    EXPECT_FALSE(edit.isEmpty());
}

TEST(NodeEdit, IdAloneIsEmptyAndWritesOnlyTheId) {
    const auto edit = test::readRecord<NodeEdit>(R"({"id":"n1","role":null,"other":true})");
    EXPECT_TRUE(edit.isEmpty());
    EXPECT_EQ(test::writeRecord(edit), R"({"id":"n1"})");
}

TEST(NodeEdit, AnyPresentPropertyMakesTheEditNonEmpty) {
    const char* documents[] = {
        R"({"id":"n","role":""})",     R"({"id":"n","alt":""})",
        R"({"id":"n","language":""})", R"({"id":"n","actual_text":""})",
        R"({"id":"n","scope":""})",    R"({"id":"n","row_span":1})",
        R"({"id":"n","col_span":0})",  R"({"id":"n","headers":[]})",
        R"({"id":"n","mathml":""})",
    };
    for (const char* document : documents) {
        const auto edit = test::readRecord<NodeEdit>(document);
        EXPECT_FALSE(edit.isEmpty()) << document;
        EXPECT_EQ(test::writeRecord(edit), document);
    }
}

TEST(NodeEdit, BrokenDocumentsFailAtTheirPath) {
    const BrokenDocument cases[] = {
        {"no id", R"({"role":"P"})", "id"},
        {"numeric id", R"({"id":7})", "id"},
        {"numeric role", R"({"id":"n","role":1})", "role"},
        {"text span", R"({"id":"n","row_span":"2"})", "row_span"},
        {"fractional span", R"({"id":"n","col_span":1.5})", "col_span"},
        {"header not text", R"({"id":"n","headers":["h",2]})", "headers[1]"},
        {"headers as text", R"({"id":"n","headers":"h"})", "headers"},
        // Keys are read in the order of writing: "scope" fails before "actual_text".
        {"first written key fails first", R"({"id":"n","actual_text":1,"scope":2})", "scope"},
    };
    for (const auto& broken : cases)
        test::expectFailsAtPath<NodeEdit>(broken);
}

TEST(NodeEdit, EqualityKeepsAbsentApartFromEmptyAndComparesTextsCanonically) {
    const NodeEdit base = test::readRecord<NodeEdit>(R"({"id":"n","alt":"Caf\u00e9"})");
    struct Case {
        const char* name;
        const char* document;
        bool equal;
    };
    const Case cases[] = {
        {"decomposed alt", R"({"id":"n","alt":"Cafe\u0301"})", true},
        {"alt case differs", R"({"id":"n","alt":"CAF\u00c9"})", false},
        {"alt absent", R"({"id":"n"})", false},
        {"alt empty", R"({"id":"n","alt":""})", false},
        {"id case differs", R"({"id":"N","alt":"Caf\u00e9"})", false},
        {"extra empty role", R"({"id":"n","alt":"Caf\u00e9","role":""})", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(base == test::readRecord<NodeEdit>(c.document), c.equal) << c.name;
    }
}

} // namespace
} // namespace pelorin
