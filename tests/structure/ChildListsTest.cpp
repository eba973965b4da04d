/*
 * Checks that a list naming each element's group is turned into a list of elements for each group.
 */
#include "core/structure/ChildLists.h"

#include <gtest/gtest.h>

#include <vector>

namespace pelorin {
namespace {

using Numbers = std::vector<std::size_t>;

Numbers listOf(const ChildLists& lists, std::size_t group) {
    const auto elements = lists.of(group);
    return {elements.begin(), elements.end()};
}

TEST(ChildLists, GroupsKeepElementOrderAndElementsOfNoGroupAreLeftOut) {
    constexpr std::size_t none = ChildLists::none;
    // The position is the element and the value its group: elements 0, 3 and 5 name group 2. Group
    // 1 has no elements but still gets an empty list.
    const ChildLists lists({2, none, 0, 2, 3, 2, none}, 4);
    const Numbers expected[] = {{2}, {}, {0, 3, 5}, {4}};
    for (std::size_t group = 0; group < 4; ++group)
        EXPECT_EQ(listOf(lists, group), expected[group]) << group;
    EXPECT_TRUE(ChildLists({}, 1).of(0).empty());
}

} // namespace
} // namespace pelorin
