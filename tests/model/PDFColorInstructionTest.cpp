#include "core/model/PDFColorInstruction.h"

#include "tests/support/RecordJson.h"

#include <gtest/gtest.h>

namespace pelorin {
namespace {

TEST(PDFColorInstruction, OptionalFlagsStayAbsentOrAsGiven) {
    const auto plain = test::readRecord<PDFColorInstruction>(
        R"({"id":"c1","pages":[1,3],"usage":"Fill","space":"DeviceRGB","color":"#112233",)"
        R"("draws_text":null})");
    EXPECT_FALSE(plain.drawsText);
    EXPECT_FALSE(plain.approximate);
    EXPECT_EQ(test::writeRecord(plain),
              R"({"id":"c1","pages":[1,3],"usage":"Fill","space":"DeviceRGB",)"
              R"("color":"#112233"})");

    const PDFColorInstruction flagged{"c2", {2}, "Stroke", "DeviceCMYK", "#000000", false, true};
    EXPECT_EQ(test::writeRecord(flagged),
              R"({"id":"c2","pages":[2],"usage":"Stroke","space":"DeviceCMYK",)"
              R"("color":"#000000","draws_text":false,"approximate":true})");
}

TEST(PDFColorInstruction, BrokenInstructionsFailAtTheirPath) {
    const test::BrokenDocument cases[] = {
        {"no space", R"({"id":"c","pages":[],"usage":"","color":""})", "space"},
        {"fractional page", R"({"id":"c","pages":[1.5],"usage":"","space":"","color":""})",
         "pages[0]"},
        {"flag as text",
         R"({"id":"c","pages":[],"usage":"","space":"","color":"","approximate":"yes"})",
         "approximate"},
    };
    for (const auto& broken : cases)
        test::expectFailsAtPath<PDFColorInstruction>(broken);
}

} // namespace
} // namespace pelorin
