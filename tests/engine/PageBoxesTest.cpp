#include "engine/inspect/PageBoxes.h"

#include "core/json/JsonText.h"

#include <gtest/gtest.h>

#include <string>

namespace pelorin::engine {
namespace {

// What a coordinate becomes in the inspection's JSON text.
std::string written(double value) {
    return json::encode(json::write(PageBoxes::coordinate(value)));
}

TEST(PageBoxes, CoordinatesAreWrittenToAThousandthOfAPointInTheirShortestForm) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {464.25199999999995, "464.252"}, // left by arithmetic on 464.252
        {56.693000000000005, "56.693"},
        {12.0004, "12"},      // whole points are written without a fraction
        {-0.0004, "0"},       // never "-0.0"
        {-3.14159, "-3.142"}, // content left of or below the page's origin
        {842, "842"},
        {1e6 + 0.12345, "1000000.123"},
        {1e306, "1e+306"}, // a damaged file's number is kept, not scaled to infinity
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(written(value), text) << value;
    }
}

} // namespace
} // namespace pelorin::engine
