/*
 * Covers how PDFNode records are read, written and compared. The tests share one JSON text that
 * leaves out the optional keys; it is round-tripped, given nulls, or read into a base node from
 * which variants are copied. Human-readable texts count as equal when their Unicode forms are
 * canonically equivalent, while ids compare by bytes.
 */
#include "core/model/PDFNode.h"

#include "tests/support/RecordJson.h"

#include <gtest/gtest.h>

#include <functional>

namespace pelorin {
namespace {

// The adjacent literals join into one line of JSON without blanks. Empty strings and lists are
// written out here, because an empty value differs from an absent one.
const char* const minimalNode =
    R"({"id":"5 0","role":"Figure","depth":2,"label":"Chart","alt":"","language":"",)"
    R"("children":[],"scope":"","headers":[],"actual_text":"","can_reorder":false,)"
    R"("row_span":1,"col_span":1,"effective_role":"Figure","can_change_role":true,)"
    R"("can_change_alt":true})";

TEST(PDFNode, MissingOptionalsReadAsAbsentAndStayOut) {
    const PDFNode node = test::expectRoundTrip<PDFNode>(minimalNode);
    EXPECT_FALSE(node.objectRef || node.page || node.parent || node.summary || node.mathml ||
                 node.languageIssue);
    EXPECT_TRUE(node.children.empty());
    EXPECT_TRUE(node.headers.empty());
}

TEST(PDFNode, NullOptionalsReadAsAbsent) {
    json::Value document = json::parse(minimalNode);
    for (const char* key :
         {"object_ref", "page", "parent", "summary", "mathml", "language_issue"}) {
        // An explicit null replaces the missing key, so the document has all six optionals but no
        // value in them.
        document[key] = nullptr;
    }
    // Comparing the written output, not just the nodes, shows that a null leaves no trace when the
    // node is saved again.
    EXPECT_EQ(test::writeRecord(test::readRecord<PDFNode>(document.dump())),
              test::writeRecord(test::readRecord<PDFNode>(minimalNode)));
}

TEST(PDFNode, FullNodeWritesInEngineOrder) {
    // The empty summary counts as present here, so it has to come back out, unlike the missing one
    // in minimalNode.
    test::expectRoundTrip<PDFNode>(
        R"({"object_ref":"7 0 R","id":"7 0","role":"TH","depth":4,"page":3,"label":"Year",)"
        R"("alt":"","language":"de_DE","language_issue":"Not a language code.","parent":"6 0",)"
        R"("children":["8 0","9 0"],"scope":"Column",)"
        R"("headers":[],"summary":"","mathml":"<math/>","actual_text":"Jahr",)"
        R"("can_reorder":true,"row_span":1,"col_span":3,"effective_role":"TH",)"
        R"("can_change_role":false,"can_change_alt":true})");
}

TEST(PDFNode, EqualityComparesTextsCanonicallyAndCodesExactly) {
    const PDFNode base = test::readRecord<PDFNode>(minimalNode);
    struct Case {
        const char* name;
        std::function<void(PDFNode&)> change;
        bool equal;
    };
    const Case cases[] = {
        {"same", [](PDFNode&) {}, true},
        {"depth differs", [](PDFNode& n) { n.depth = 3; }, false},
        {"empty summary against absent", [](PDFNode& n) { n.summary = ""; }, false},
        {"label case differs", [](PDFNode& n) { n.label = "chart"; }, false},
        {"role case differs", [](PDFNode& n) { n.role = "figure"; }, false},
        {"child added", [](PDFNode& n) { n.children.push_back("6 0"); }, false},
        {"page given", [](PDFNode& n) { n.page = 1; }, false},
        {"empty language reported faulty", [](PDFNode& n) { n.languageIssue = "Empty."; }, false},
    };
    for (const auto& c : cases) {
        // Each row changes its own copy, so one change cannot leak into the next row.
        PDFNode other = base;
        c.change(other);
        EXPECT_EQ(base == other, c.equal) << c.name;
    }

    // Alt and summary differ only in form: U+00E9 against e plus U+0301, and U+00C5 against A plus
    // U+030A.
    PDFNode precomposed = base;
    PDFNode decomposed = base;
    precomposed.alt = "Caf\xC3\xA9";
    decomposed.alt = "Cafe\xCC\x81";
    precomposed.summary = "\xC3\x85r";
    decomposed.summary = "A\xCC\x8Ar";
    EXPECT_EQ(precomposed, decomposed);
    // The nodes were equal just before, so only the id can make them differ now.
    precomposed.id = "\xC3\xA9";
    decomposed.id = "e\xCC\x81";
    EXPECT_NE(precomposed, decomposed) << "ids compare byte for byte";
}

} // namespace
} // namespace pelorin
