/*
 * Covers how PDFMark records are read, written and compared. JSON literals go through shared
 * helpers that either hand back the record they read or expect a failure at a given path, and
 * equality is then tested on records built in code. Page, bounds and ref may be missing, but kind
 * must be given and text must not be null.
 */
#include "core/model/PDFMark.h"

#include "tests/support/RecordJson.h"

#include <gtest/gtest.h>

namespace pelorin {
namespace {

TEST(PDFMark, KindAndTextAloneReadAndWriteBack) {
    const auto mark = test::expectRoundTrip<PDFMark>(R"({"kind":"text","text":"Hello"})");
    // The parentheses around the braced record keep its commas from splitting the macro's
    // arguments.
    EXPECT_EQ(mark, (PDFMark{std::nullopt, "text", "Hello", std::nullopt, std::nullopt}));
}

TEST(PDFMark, FullMarkAndShortBoundsRead) {
    test::expectRoundTrip<PDFMark>(
        R"({"page":2,"kind":"text","text":"x","bounds":[1.5,2,3,4.25],"ref":"mc0"})");
    // Reading does not insist on four bounds: [1,2,3] is accepted and keeps its three numbers.
    const auto threeNumbers =
        test::readRecord<PDFMark>(R"({"kind":"image","text":"","bounds":[1,2,3]})");
    EXPECT_EQ(threeNumbers.bounds->size(), 3u);
}

TEST(PDFMark, BrokenMarksFailAtTheirPath) {
    const test::BrokenDocument cases[] = {
        {"no kind", R"({"text":""})", "kind"},
        {"null text", R"({"kind":"text","text":null})", "text"},
        {"bounds of text", R"({"kind":"text","text":"","bounds":["1"]})", "bounds[0]"},
        {"fractional page", R"({"page":1.5,"kind":"text","text":""})", "page"},
    };
    for (const auto& broken : cases)
        test::expectFailsAtPath<PDFMark>(broken);
}

TEST(PDFMark, EqualityComparesTextCanonicallyAndCodesExactly) {
    const PDFMark base{1, "text", "Caf\xC3\xA9", std::vector<double>{0, 0, 1, 1}, "mc1"};
    // Each row changes one field of base, so a failing row names the field. The first spells the
    // accented letter as e plus U+0301 instead of U+00E9 and must still compare equal.
    struct Case {
        const char* name;
        PDFMark other;
        bool equal;
    };
    const Case cases[] = {
        {"decomposed text",
         {1, "text", "Cafe\xCC\x81", std::vector<double>{0, 0, 1, 1}, "mc1"},
         true},
        {"text case differs",
         {1, "text", "CAF\xC3\x89", std::vector<double>{0, 0, 1, 1}, "mc1"},
         false},
        {"kind case differs",
         {1, "Text", "Caf\xC3\xA9", std::vector<double>{0, 0, 1, 1}, "mc1"},
         false},
        {"bounds absent", {1, "text", "Caf\xC3\xA9", std::nullopt, "mc1"}, false},
        {"ref differs", {1, "text", "Caf\xC3\xA9", std::vector<double>{0, 0, 1, 1}, "MC1"}, false},
        {"page absent",
         {std::nullopt, "text", "Caf\xC3\xA9", std::vector<double>{0, 0, 1, 1}, "mc1"},
         false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(base == c.other, c.equal) << c.name;
}

} // namespace
} // namespace pelorin
