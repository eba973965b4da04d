#include "core/base/SharedList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <ranges>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace pelorin {
namespace {

using Texts = SharedList<std::string>;

std::vector<std::string> numbered(int count, const std::string& prefix = "e") {
    std::vector<std::string> made;
    for (int index = 0; index < count; ++index)
        made.push_back(prefix + std::to_string(index));
    return made;
}

// Where the element at `index` lives: two lists share it when they hold it at one address.
const std::string* at(const Texts& list, std::size_t index) {
    return &list[index];
}

// Each change made to a list and to a vector alike, over several chunks: the list holds what the
// vector holds after every step, read forwards, backwards and by index, and a copy taken before
// the step still holds what it held.
TEST(SharedList, ChangesAsAVectorWhileCopiesKeepTheirElements) {
    Texts list;
    std::vector<std::string> expected;
    const auto check = [&](const char* step) {
        SCOPED_TRACE(step);
        ASSERT_EQ(list.size(), expected.size());
        EXPECT_EQ(list.empty(), expected.empty());
        EXPECT_TRUE(std::ranges::equal(list, expected));
        std::vector<std::string> backwards(expected.rbegin(), expected.rend());
        EXPECT_TRUE(std::ranges::equal(std::ranges::reverse_view(list), backwards));
        for (std::size_t index = 0; index < expected.size(); index += 37)
            EXPECT_EQ(list[index], expected[index]);
        EXPECT_EQ(list.toVector(), expected);
    };
    struct Step {
        const char* name;
        std::function<void()> change;
    };
    const std::vector<Step> steps{
        {"appended past three chunks",
         [&] {
             for (const std::string& text : numbered(200)) {
                 list.push_back(text);
                 expected.push_back(text);
             }
         }},
        {"first removed",
         [&] {
             list.erase(list.begin());
             expected.erase(expected.begin());
         }},
        {"one in the middle replaced",
         [&] {
             list.replace(std::next(list.begin(), 100), "changed");
             expected[100] = "changed";
         }},
        {"every third removed",
         [&] {
             const auto third = [](const std::string& text) {
                 return text.size() > 1 && (text.back() - '0') % 3 == 0;
             };
             EXPECT_EQ(erase_if(list, third), std::erase_if(expected, third));
         }},
        {"a run removed one at a time, shrinking a chunk to nothing",
         [&] {
             for (int count = 0; count < 60; ++count) {
                 const auto next = list.erase(std::next(list.begin(), 10));
                 expected.erase(expected.begin() + 10);
                 ASSERT_EQ(*next, expected[10]);
             }
         }},
        {"the last removed",
         [&] {
             list.erase(std::prev(list.end()));
             expected.pop_back();
         }},
        {"appended again", [&] {
             list.push_back("last");
             expected.push_back("last");
         }}};
    for (const Step& step : steps) {
        const Texts before = list;
        const std::vector<std::string> held = expected;
        step.change();
        check(step.name);
        EXPECT_TRUE(std::ranges::equal(before, held)) << step.name << " changed a copy";
    }
    list.clear();
    expected.clear();
    check("cleared");
    EXPECT_EQ(list.begin(), list.end());
}

// A change copies only the chunk it touches: the elements of the other chunks stay where they
// were, shared by the copy and the original, and equality does not look at them.
TEST(SharedList, AChangeSharesTheUntouchedChunks) {
    const Texts original(numbered(1000));
    Texts changed = original;
    EXPECT_EQ(at(changed, 500), at(original, 500));

    changed.replace(std::next(changed.begin(), 3), "new");
    EXPECT_EQ(original[3], "e3");
    EXPECT_NE(at(changed, 3), at(original, 3));
    EXPECT_EQ(at(changed, 999), at(original, 999));

    // An element removed and appended, as an edit of one element moves it last.
    changed = original;
    std::string moved = original[500];
    changed.erase(std::next(changed.begin(), 500));
    changed.push_back(moved);
    EXPECT_EQ(at(changed, 100), at(original, 100));
    EXPECT_EQ(at(changed, 700), at(original, 701));
    EXPECT_EQ(changed.back(), "e500");
    EXPECT_FALSE(changed == original);
}

// The elements of the chunks one list holds and the other does not: whatever an edit changed,
// and no more than the chunks it touched. Lists made apart share nothing.
TEST(SharedList, UnsharedElementsHoldEveryDifference) {
    const Texts original(numbered(1000));
    const auto unshared = [](const Texts& a, const Texts& b) {
        std::multiset<std::string> seen;
        a.forEachUnshared(b, [&](const std::string& text) { seen.insert(text); });
        return seen;
    };
    EXPECT_TRUE(unshared(original, original).empty());

    Texts changed = original;
    changed.erase(std::next(changed.begin(), 500));
    changed.push_back("e500 again");
    const std::multiset<std::string> seen = unshared(changed, original);
    EXPECT_TRUE(seen.contains("e500"));
    EXPECT_TRUE(seen.contains("e500 again"));
    EXPECT_LE(seen.size(), 4 * Texts::chunkSize) << "two chunks of each list at most";
    EXPECT_EQ(seen, unshared(original, changed));

    EXPECT_EQ(unshared(Texts(numbered(3)), Texts(numbered(3))).size(), 6u);
}

TEST(SharedList, EqualityIsElementByElementHoweverTheListsWereMade) {
    Texts appended;
    for (const std::string& text : numbered(300))
        appended.push_back(text);
    // The same elements in chunks cut elsewhere: three removed from the front of a longer list.
    std::vector<std::string> longer = numbered(300);
    longer.insert(longer.begin(), {"x", "y", "z"});
    Texts trimmed(longer);
    for (int count = 0; count < 3; ++count)
        trimmed.erase(trimmed.begin());
    EXPECT_TRUE(appended == trimmed);
    EXPECT_TRUE(Texts() == Texts(std::vector<std::string>{}));

    Texts other = trimmed;
    other.replace(std::next(other.begin(), 299), "e299 ");
    EXPECT_FALSE(other == trimmed);
    other.push_back("e300");
    EXPECT_FALSE(other == trimmed);
    EXPECT_FALSE(Texts({"a"}) == Texts());
}

// A copy read on another thread holds its elements while the original is changed: the original
// never writes into a chunk the copy holds.
TEST(SharedList, ACopyOnAnotherThreadStaysAsItWas) {
    Texts original(numbered(2000));
    const Texts copy = original;
    std::atomic<bool> done{false};
    std::atomic<int> mismatches{0};
    std::thread reader([&] {
        const std::vector<std::string> expected = numbered(2000);
        while (!done) {
            if (!std::ranges::equal(copy, expected))
                ++mismatches;
        }
    });
    for (int round = 0; round < 500; ++round) {
        original.replace(std::next(original.begin(), (round * 7) % 2000), "changed");
        original.erase(std::next(original.begin(), (round * 13) % 1500));
        original.push_back("appended");
    }
    done = true;
    reader.join();
    EXPECT_EQ(mismatches, 0);
}

} // namespace
} // namespace pelorin
