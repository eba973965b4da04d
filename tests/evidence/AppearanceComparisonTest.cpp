/*
 * Reads a three-page comparison from JSON and checks which pages count as changed, then which key
 * path a read error names when a key is absent.
 */
#include "core/evidence/AppearanceComparison.h"

#include "tests/support/RecordJson.h"

#include <gtest/gtest.h>

#include <string>

namespace pelorin {
namespace {

// Page 1 has no difference, page 2 only changed geometry and page 3 only one changed pixel, so
// each cause is tried without the other.
const std::string comparison =
    R"({"sourceSHA256":"s","outputSHA256":"o","status":"changed","detail":"d","pages":[)"
    R"({"page":1,"changedPixels":0,"totalPixels":100,"geometryChanged":false},)"
    R"({"page":2,"changedPixels":0,"totalPixels":100,"geometryChanged":true},)"
    R"({"page":3,"changedPixels":1,"totalPixels":100,"geometryChanged":false}]})";

TEST(AppearanceComparison, ChangedPagesAreThoseWithPixelsOrGeometryChanged) {
    const auto read = test::expectRoundTrip<AppearanceComparison>(comparison);
    EXPECT_FALSE(read.pages[0].changed());
    EXPECT_TRUE(read.pages[1].changed());
    // The list holds page numbers, not positions, which would be 1 and 2 here.
    EXPECT_EQ(read.changedPages(), (std::vector<std::int64_t>{2, 3}));
}

TEST(AppearanceComparison, RefusesMissingKeys) {
    // Paths count list entries from zero, so pages[0] is the entry whose page is 1.
    const test::BrokenDocument broken[] = {
        {"no pages", R"({"sourceSHA256":"s","outputSHA256":"o","status":"x","detail":"d"})",
         "pages"},
        {"page without geometry",
         R"({"sourceSHA256":"s","outputSHA256":"o","status":"x","detail":"d","pages":[)"
         R"({"page":1,"changedPixels":0,"totalPixels":1}]})",
         "pages[0].geometryChanged"},
    };
    for (const auto& b : broken)
        test::expectFailsAtPath<AppearanceComparison>(b);
}

} // namespace
} // namespace pelorin
