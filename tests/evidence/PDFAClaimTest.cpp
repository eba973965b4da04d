#include "core/model/PDFAClaim.h"

#include "tests/support/RecordJson.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace pelorin {
namespace {

TEST(PDFAClaim, OptionalPartsLeadAndStayOutWhenAbsent) {
    const auto full = test::expectRoundTrip<PDFAClaim>(
        R"({"part":3,"conformance":"u","flavour":"3u","label":"PDF/A-3u","supported":true})");
    EXPECT_EQ(full, (PDFAClaim{3, "u", "3u", "PDF/A-3u", true}));
    const auto bare =
        test::readRecord<PDFAClaim>(R"({"supported":false,"label":"PDF/A-9z","part":null})");
    EXPECT_EQ(test::writeRecord(bare), R"({"label":"PDF/A-9z","supported":false})");
}

TEST(PDFAClaim, LabelAndSupportedAreRequired) {
    const test::BrokenDocument cases[] = {
        {"empty object", "{}", "label"},
        {"no supported", R"({"label":"PDF/A-1b"})", "supported"},
        {"fractional part", R"({"part":1.5,"label":"","supported":true})", "part"},
        {"supported as text", R"({"label":"","supported":"true"})", "supported"},
    };
    for (const auto& broken : cases)
        test::expectFailsAtPath<PDFAClaim>(broken);
}

TEST(PDFAClaim, ValidatorFlavourNeedsSupportAndAKnownFlavour) {
    struct Case {
        std::optional<std::string> flavour;
        bool supported;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"2b", true, "2b"},
        {"1a", true, "1a"},
        {"4", true, "4"},
        {"4f", true, "4f"},
        {"3u", true, "3u"},
        {"2b", false, std::nullopt},
        {"4", false, std::nullopt},
        {"2B", true, std::nullopt},
        {"1u", true, std::nullopt},
        {"5", true, std::nullopt},
        {"", true, std::nullopt},
        {"2b ", true, std::nullopt},
        {std::nullopt, true, std::nullopt},
    };
    for (const auto& c : cases) {
        const PDFAClaim claim{2, "b", c.flavour, "PDF/A", c.supported};
        EXPECT_EQ(claim.validatorFlavour(), c.expected)
            << c.flavour.value_or("(absent)") << (c.supported ? " supported" : " unsupported");
    }
}

TEST(PDFAClaim, EqualityComparesTheLabelCanonicallyAndCodesExactly) {
    const PDFAClaim base{1, "a", "1a", "PDF/A-1a \xC3\xA9", true};
    EXPECT_EQ(base, (PDFAClaim{1, "a", "1a", "PDF/A-1a e\xCC\x81", true}));
    EXPECT_NE(base, (PDFAClaim{1, "a", "1a", "pdf/a-1a \xC3\xA9", true}));
    EXPECT_NE(base, (PDFAClaim{1, "A", "1a", "PDF/A-1a \xC3\xA9", true}));
    EXPECT_NE(base, (PDFAClaim{std::nullopt, "a", "1a", "PDF/A-1a \xC3\xA9", true}));
    EXPECT_NE(base, (PDFAClaim{1, "a", "1a", "PDF/A-1a \xC3\xA9", false}));
}

} // namespace
} // namespace pelorin
