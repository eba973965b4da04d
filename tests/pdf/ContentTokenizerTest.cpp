/*
 * Checks how page content is joined and split into operators, using short inputs whose results can
 * be counted by hand. pageContent turns a page's content streams into one string; forEachOperator
 * walks such a string, passes operators to a callback and returns a count and a damaged flag. One
 * test also compares the names with qpdf's own reading of the same page.
 */
#include "core/pdf/ContentTokenizer.h"

#include "tests/pdf/QpdfOperators.h"
#include "tests/support/FixtureDocument.h"

#include <gtest/gtest.h>

namespace pelorin {
namespace {

TEST(ContentTokenizer, numbersOperatorsAsQpdfParsesThePage) {
    test::FixtureDocument pdf;
    auto page = pdf.addPage({"q 1 0 0 rg", "BT /F1 12 Tf (A) Tj ET Q",
                             "BI /W 1 /H 1 /CS /G /BPC 8 ID \x80 EI foo [(a) 2 (b)] TJ 0 g"},
                            pdf.resources());
    pdf.qpdf().getAllPages(); // the page list qpdf's page helper reads

    std::vector<std::string> names;
    ContentTokenizer::forEachOperator(ContentTokenizer::pageContent(page),
                                      [&](const ParsedOperator& op) { names.push_back(op.name); });

    EXPECT_EQ(names, test::QpdfOperators(pdf.qpdf()).of({page.getObjectID(), 0, -1}));
    // The written-out list catches a mistake that both readings share. The inline image gives BI,
    // ID and EI but nothing for its data byte, and the unknown foo is listed too.
    EXPECT_EQ(names, (std::vector<std::string>{"q", "rg", "BT", "Tf", "Tj", "ET", "Q", "BI", "ID",
                                               "EI", "foo", "TJ", "g"}));
}

TEST(ContentTokenizer, joinsAContentsArrayWithLineFeeds) {
    test::FixtureDocument pdf;
    auto page = pdf.addPage({"q", "Q\n", "0 g"}, pdf.resources());
    EXPECT_EQ(ContentTokenizer::pageContent(page), "q\nQ\n0 g");
    // The joined text is 7 bytes long, so a limit of 7 passes and 6 throws. "Q\n" already ends in
    // a line feed and gets no second one.
    EXPECT_EQ(ContentTokenizer::pageContent(page, 7), "q\nQ\n0 g");
    EXPECT_THROW(ContentTokenizer::pageContent(page, 6), ContentTooLarge);
    auto empty = pdf.add("<< /Type /Page >>");
    EXPECT_EQ(ContentTokenizer::pageContent(empty), "");
}

TEST(ContentTokenizer, reportsOffsetsAndOperands) {
    std::vector<ParsedOperator> ops;
    auto parse = ContentTokenizer::forEachOperator(
        "1 0 0 rg  (x) Tj % note\nET", [&](const ParsedOperator& op) { ops.push_back(op); });
    ASSERT_EQ(parse.operatorCount, 3u);
    EXPECT_FALSE(parse.damaged);
    EXPECT_EQ(ops[0].name, "rg");
    EXPECT_EQ(ops[0].operandCount, 3u);
    // Offsets count from 0: the operands begin at 0, rg begins at 6, and end is one past it at 8.
    EXPECT_EQ(ops[0].start, 0u);
    EXPECT_EQ(ops[0].offset, 6u);
    EXPECT_EQ(ops[0].end, 8u);
    EXPECT_EQ(ops[1].index, 1u);
    EXPECT_EQ(ops[1].start, 10u);
    EXPECT_EQ(ops[1].offset, 14u);
    // Without operands, start falls on the operator itself, past the comment before it.
    EXPECT_EQ(ops[2].start, ops[2].offset);
    EXPECT_EQ(ops[2].operandCount, 0u);
}

TEST(ContentTokenizer, keepsABoundedNumberOfOperands) {
    std::string content;
    for (int i = 0; i < 100; ++i) {
        content += "1 ";
    }
    content += "n";
    std::size_t kept = 0;
    std::size_t counted = 0;
    ContentTokenizer::forEachOperator(content, [&](const ParsedOperator& op) {
        kept = op.operands.size();
        counted = op.operandCount;
    });
    EXPECT_EQ(kept, ContentTokenizer::maxKeptOperands);
    EXPECT_EQ(counted, 100u);
}

// qpdf's parser reads past syntax errors; the tokenizer visits what it reads and says so.
TEST(ContentTokenizer, reportsContentReadOnlyByRecoveringFromSyntaxErrors) {
    struct Case {
        const char* name;
        std::string content;
        std::size_t operators;
        bool damaged;
    };
    // The unclosed string swallows Tj and ET, leaving BT and Tf. An unknown operator alone is not
    // damage.
    const Case cases[] = {
        {"well formed", "q << /A 1 >> BDC (a) Tj EMC Q", 5, false},
        {"unknown operator", "q foo Q", 3, false},
        {"unterminated string", "BT /F1 12 Tf (abc Tj ET", 2, true},
        {"dictionary left open", "q << /A 1 Q", 1, true},
        {"stray delimiters after an operator", "q Q ] ) }", 2, true},
        {"malformed hexadecimal string", "<zz> Tj", 2, true},
    };
    for (const auto& [name, content, operators, damaged] : cases) {
        SCOPED_TRACE(name);
        const auto parse = ContentTokenizer::forEachOperator(content, [](const ParsedOperator&) {});
        EXPECT_EQ(parse.operatorCount, operators);
        EXPECT_EQ(parse.damaged, damaged);
    }
}

} // namespace
} // namespace pelorin
