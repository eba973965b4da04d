#include "engine/ops/PageNumberText.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace pelorin::engine {
namespace {

// A number alone is digits or a well-formed roman numeral in one case, with at most a full stop.
TEST(PageNumberText, KnowsANumberAlone) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"3", true},       {"11.", true},       {" 42 ", true}, {"iv", true},     {"XII", true},
        {"mcmxcix", true}, {"xl", true},        {"", false},    {".", false},     {"3a", false},
        {"Xii", false},    {"iiii", false},     {"vx", false},  {"civil", false}, {"Page", false},
        {"mmmm", false},   {"Chapter 3", false}};
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(PageNumberText::numberOnly(text), expected) << '"' << text << '"';
    }
}

} // namespace
} // namespace pelorin::engine
