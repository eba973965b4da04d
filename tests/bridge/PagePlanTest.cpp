/*
 * Pins the editing rules of a page plan, an ordered list of entries that each hold a source page
 * number, counted from 1, and a rotation. The tests apply rotate, move, keep and remove, then read
 * the order through sources() or the whole plan through its encoded request. Page arguments name
 * source pages, not current positions.
 */
#include "core/model/PagePlan.h"

#include "core/base/LocalError.h"
#include "core/json/JsonText.h"

#include <gtest/gtest.h>

#include <limits>

namespace pelorin {
namespace {

std::vector<std::int64_t> sources(const PagePlan& plan) {
    std::vector<std::int64_t> result;
    for (const auto& entry : plan.entries())
        result.push_back(entry.source);
    return result;
}

TEST(PagePlanTest, AnEmptyPlanHasNoRequestAndIsRefused) {
    // A negative count acts like zero. Such a plan has no changes because it started out empty.
    for (const std::int64_t count : {0, -2}) {
        const PagePlan plan(count);
        EXPECT_TRUE(plan.entries().empty());
        EXPECT_FALSE(plan.hasChanges());
        EXPECT_EQ(json::encode(plan.request()), "[]");
        try {
            plan.validate();
            ADD_FAILURE() << "an empty plan was accepted";
        } catch (const LocalError& error) {
            EXPECT_STREQ(error.what(), "Keep at least one page.");
        }
    }
}

TEST(PagePlanTest, TheIdentityPlanRequestsEveryPageUnrotated) {
    const PagePlan plan(3);
    EXPECT_FALSE(plan.hasChanges());
    EXPECT_NO_THROW(plan.validate());
    EXPECT_EQ(json::encode(plan.request()),
              R"([{"source":1,"rotate":0},{"source":2,"rotate":0},{"source":3,"rotate":0}])");
}

struct RotationCase {
    const char* name;
    std::vector<std::int64_t> turns;
    std::int64_t rotate;
};

TEST(PagePlanTest, RotationsAddUpModulo360) {
    // The sum follows the sign rule of C++'s remainder: four times 90 gives 360 and so 0, while
    // -90 stays -90. Adding the two largest angles directly would overflow; each leaves 7 modulo
    // 360, so the expected rotation is 14.
    const RotationCase cases[] = {
        {"right four times", {90, 90, 90, 90}, 0},
        {"left then right", {270, 90}, 0},
        {"right twice", {90, 90}, 180},
        {"left once", {270}, 270},
        {"negative sum keeps its sign", {-90}, -90},
        {"huge angles do not overflow",
         {std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::max()},
         (2 * (std::numeric_limits<std::int64_t>::max() % 360)) % 360},
    };
    for (const RotationCase& c : cases) {
        PagePlan plan(3);
        for (const std::int64_t degrees : c.turns)
            plan.rotate({2}, degrees);
        // Nothing has moved, so index 1 still holds source page 2, the only page turned.
        EXPECT_EQ(plan.entries()[1].rotate, c.rotate) << c.name;
        EXPECT_EQ(plan.entries()[0].rotate, 0) << c.name;
        // Turns that cancel out count as no change.
        EXPECT_EQ(plan.hasChanges(), c.rotate != 0) << c.name;
    }
}

struct MoveCase {
    const char* name;
    std::set<std::int64_t> pages;
    std::int64_t offset;
    std::vector<std::int64_t> expected;
};

TEST(PagePlanTest, MovesExchangeChosenPagesWithTheirNeighbours) {
    // A chosen page does not change places with another chosen one: with {1, 2} up, page 1 is at
    // the edge and page 2 stays behind it. With {2, 3} up, page 2 passes 1, then 3 passes 1,
    // giving 2, 3, 1. A longer offset swaps two entries and shifts none between them, so 3 by -2
    // gives 3, 2, 1. A target outside the plan leaves the page where it is, and the extreme
    // offsets must not overflow on the way to that answer.
    const MoveCase cases[] = {
        {"{2, 3} up", {2, 3}, -1, {2, 3, 1, 4, 5}},
        {"{1, 2} up stays", {1, 2}, -1, {1, 2, 3, 4, 5}},
        {"{1, 3} up", {1, 3}, -1, {1, 3, 2, 4, 5}},
        {"{4, 5} down stays", {4, 5}, 1, {1, 2, 3, 4, 5}},
        {"{1, 3, 5} down", {1, 3, 5}, 1, {2, 1, 4, 3, 5}},
        {"{3} by -2", {3}, -2, {3, 2, 1, 4, 5}},
        {"{3} past the end", {3}, 3, {1, 2, 3, 4, 5}},
        {"{3} by the largest offset",
         {3},
         std::numeric_limits<std::int64_t>::max(),
         {1, 2, 3, 4, 5}},
        {"{3} by the smallest offset",
         {3},
         std::numeric_limits<std::int64_t>::min(),
         {1, 2, 3, 4, 5}},
        {"{3} by zero", {3}, 0, {1, 2, 3, 4, 5}},
        {"unknown page", {9}, -1, {1, 2, 3, 4, 5}},
        {"empty set", {}, 1, {1, 2, 3, 4, 5}},
    };
    for (const MoveCase& c : cases) {
        PagePlan plan(5);
        plan.move(c.pages, c.offset);
        EXPECT_EQ(sources(plan), c.expected) << c.name;
    }
}

TEST(PagePlanTest, MovingBackRestoresTheIdentityAndRotationsTravel) {
    PagePlan plan(3);
    plan.move({2}, 1);
    EXPECT_TRUE(plan.hasChanges());
    plan.move({2}, -1);
    // Changes are judged by the present state, not by whether an edit was ever made.
    EXPECT_FALSE(plan.hasChanges());

    plan.rotate({1}, 90);
    // Pages 3 and 1 swap places, and page 1 takes its 90 degrees along to the last position.
    plan.move({3}, -2);
    EXPECT_EQ(json::encode(plan.request()),
              R"([{"source":3,"rotate":0},{"source":2,"rotate":0},{"source":1,"rotate":90}])");
}

struct SelectionCase {
    const char* name;
    // True calls keep() with the pages, false calls remove().
    bool keep;
    std::set<std::int64_t> pages;
    std::vector<std::int64_t> expected;
};

TEST(PagePlanTest, RemoveAndKeepNameSourcePages) {
    // Removal does nothing when it is given at least as many numbers as there are pages: {1, 2,
    // 99} leaves all three, although page 3 was not named. Keeping has no such guard beyond the
    // empty set, so {99} empties the plan.
    const SelectionCase cases[] = {
        {"remove {2}", false, {2}, {1, 3}},
        {"remove all", false, {1, 2, 3}, {1, 2, 3}},
        {"remove as many numbers as pages", false, {1, 2, 99}, {1, 2, 3}},
        {"remove unknown pages", false, {98, 99}, {1, 2, 3}},
        {"keep nothing given", true, {}, {1, 2, 3}},
        {"keep {3, 1}", true, {3, 1}, {1, 3}},
        {"keep an unknown page", true, {99}, {}},
    };
    for (const SelectionCase& c : cases) {
        PagePlan plan(3);
        if (c.keep) {
            plan.keep(c.pages);
        } else {
            plan.remove(c.pages);
        }
        EXPECT_EQ(sources(plan), c.expected) << c.name;
    }
    PagePlan emptied(3);
    emptied.keep({99});
    EXPECT_THROW(emptied.validate(), LocalError);
    // Unlike a plan made for zero pages, this one started with three, so being empty is a change.
    EXPECT_TRUE(emptied.hasChanges());
}

TEST(PagePlanTest, PlansForDifferentPageCountsDiffer) {
    PagePlan three(3);
    PagePlan four(4);
    four.remove({4});
    EXPECT_EQ(sources(three), sources(four));
    // Both plans list pages 1, 2 and 3 unrotated, yet equality also takes in the page count each
    // started from.
    EXPECT_FALSE(three == four);
    EXPECT_TRUE(four.hasChanges());
}

} // namespace
} // namespace pelorin
