#include "engine/repair/AfmMetrics.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace pelorin::engine {
namespace {

// Glyphs named like the keys of a character's metrics ("N", "C", "B", "WX") keep their codes
// and widths.
TEST(AfmMetrics, ReadsEachCharacterByItsSemicolonSeparatedFields) {
    const auto metrics = AfmMetrics::parse("StartFontMetrics 4.1\n"
                                           "FontBBox -166 -225 1000 931\n"
                                           "StartCharMetrics 5\n"
                                           "C 66 ; WX 667 ; N B ; B 74 0 627 718 ;\n"
                                           "C 67 ; WX 722 ; N C ; B 44 -19 681 737 ;\n"
                                           "C 78 ; WX 722 ; N N ; B 76 0 646 718 ;\n"
                                           "C 79 ; WX 778 ; N O ; B 39 -19 739 737 ;\n"
                                           "C -1 ; WX 500 ; N WX ; B 0 0 0 0 ;\n"
                                           "EndCharMetrics\n");
    ASSERT_TRUE(metrics);
    const std::map<std::string, double, std::less<>> byName = {
        {"B", 667}, {"C", 722}, {"N", 722}, {"O", 778}, {"WX", 500}};
    EXPECT_EQ(metrics->widthByName, byName);
    const std::map<int, double> byCode = {{66, 667}, {67, 722}, {78, 722}, {79, 778}};
    EXPECT_EQ(metrics->widthByCode, byCode);
    EXPECT_EQ(metrics->ascent, 931);
}

} // namespace
} // namespace pelorin::engine
