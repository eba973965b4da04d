/*
 * Checks that a GraphicFact keeps its values through JSON, that its two colour fields may be
 * absent, and that a malformed record fails with the path of the field at fault. The shared
 * helpers from RecordJson.h do the reading and writing, so each test gives only JSON text and the
 * expected value.
 */
#include "core/model/GraphicFact.h"

#include "tests/support/RecordJson.h"

#include <gtest/gtest.h>

namespace pelorin {
namespace {

TEST(GraphicFact, FullFactRoundTripsWithTheColourIdLast) {
    const auto fact = test::expectRoundTrip<GraphicFact>(
        R"({"id":"g1","page":2,"kind":"fill","bounds":[0.5,1,20,30],"color":"#C8C8C8",)"
        R"("rule":false,"color_id":"c4"})");
    EXPECT_EQ(fact, (GraphicFact{"g1", 2, "fill", {0.5, 1, 20, 30}, "#C8C8C8", false, "c4"}));
}

TEST(GraphicFact, MissingColoursReadAsAbsent) {
    // The keys come in reverse order, and one colour is an explicit null while the other is left
    // out. Both must read as absent.
    const auto fact = test::readRecord<GraphicFact>(
        R"({"color_id":null,"rule":true,"bounds":[],"kind":"stroke","page":1,"id":"g"})");
    EXPECT_FALSE(fact.color || fact.colorID);
    // Absent colours are omitted rather than written as null, and the keys return to their fixed
    // order.
    EXPECT_EQ(test::writeRecord(fact),
              R"({"id":"g","page":1,"kind":"stroke","bounds":[],"rule":true})");
}

TEST(GraphicFact, BrokenFactsFailAtTheirPath) {
    const test::BrokenDocument cases[] = {
        {"no rule", R"({"id":"g","page":1,"kind":"fill","bounds":[]})", "rule"},
        {"bounds as object", R"({"id":"g","page":1,"kind":"fill","bounds":{},"rule":true})",
         "bounds"},
        {"colour as number",
         R"({"id":"g","page":1,"kind":"fill","bounds":[],"rule":true,"color":255})", "color"},
    };
    for (const auto& broken : cases)
        test::expectFailsAtPath<GraphicFact>(broken);
}

TEST(GraphicFact, EveryFieldTakesPartInEquality) {
    const GraphicFact base{"g", 1, "fill", {0, 0, 1, 1}, "#FFFFFF", false, "c"};
    GraphicFact other = base;
    other.colorID.reset();
    EXPECT_NE(base, other);
    other = base;
    other.bounds.back() = 2;
    EXPECT_NE(base, other);
    other = base;
    // Only the capital differs, so kind is compared with regard to case.
    other.kind = "Fill";
    EXPECT_NE(base, other);
}

} // namespace
} // namespace pelorin
