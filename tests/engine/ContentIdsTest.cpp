#include "engine/inspect/ContentIds.h"

#include <gtest/gtest.h>

namespace pelorin::engine {
namespace {

OperatorRef op(int stream, std::int64_t index, int generation = 0) {
    return {stream, generation, index};
}

TEST(ContentIds, OperatorsPlacesAndSpans) {
    const auto tj = op(12, 57);
    const auto doOp = op(12, 40);
    const auto inForm = op(31, 5);
    EXPECT_EQ(ContentIds::op(op(12, 57, 2)), "12.2:57");
    EXPECT_EQ(ContentIds::place(tj, tj), "12.0:57");
    EXPECT_EQ(ContentIds::place(inForm, doOp), "12.0:40/31.0:5");
    EXPECT_EQ(ContentIds::span(tj, tj, tj, tj), "12.0:57");
    EXPECT_EQ(ContentIds::span(tj, tj, op(12, 63), op(12, 63)), "12.0:57..63");
    EXPECT_EQ(ContentIds::span(inForm, doOp, op(31, 9), doOp), "12.0:40/31.0:5..9");
    EXPECT_EQ(ContentIds::span(tj, tj, inForm, doOp), "12.0:57..12.0:40/31.0:5");
    EXPECT_EQ(ContentIds::span(inForm, doOp, op(31, 9), op(12, 44)),
              "12.0:40/31.0:5..12.0:44/31.0:9"); // the same form drawn again
}

TEST(ContentIds, AnnotationsAndFonts) {
    EXPECT_EQ(ContentIds::annotation("15 0"), "15.0");
    EXPECT_EQ(ContentIds::annotation("12 0@3"), "12.0@3");
    EXPECT_EQ(ContentIds::font("7 0", op(12, 3), "F1"), "7 0");
    EXPECT_EQ(ContentIds::font("", op(31, 3), "F2"), "31 0 /F2");
}

TEST(ContentIds, RepeatedIdsAreNumbered) {
    ContentIds::UniqueIds ids;
    EXPECT_EQ(ids.take("run 1.0:3"), "run 1.0:3");
    EXPECT_EQ(ids.take("run 1.0:3"), "run 1.0:3#2");
    EXPECT_EQ(ids.take("run 1.0:3"), "run 1.0:3#3");
    EXPECT_EQ(ids.take("run 1.0:4"), "run 1.0:4");
}

} // namespace
} // namespace pelorin::engine
