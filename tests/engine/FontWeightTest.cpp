#include "engine/inspect/FontWeight.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace pelorin {
namespace {

using engine::FontWeight;
using Evidence = FontWeight::Evidence;

TEST(FontWeight, ReadsTheWeightAFontsNameDeclares) {
    const struct {
        std::string_view name;
        std::optional<int> weight;
    } cases[] = {
        {"ABCDEF+CMBX12", 700}, // Computer Modern Bold Extended: nothing else says bold
        {"CMB10", 700},
        {"CMSSBX10", 700},
        {"CMMIB10", 700},
        {"CMR10", 400},
        {"CMTT12", 400},
        {"CMBSY10", 700},
        {"MSBM10", std::nullopt}, // blackboard bold is a symbol font, not a weight
        {"GBOSFZ+SFBX1200", 700}, // EC fonts as cm-super names them
        {"SFSX1000", 700},
        {"SFRM1000", 400},
        {"SFTT0900", 400},
        {"NimbusRomNo9L-Medi", 700}, // URW's bold cut
        {"NimbusRomNo9L-ReguItal", 400},
        {"Roboto-Medium", 500},
        {"ptmb8r", 700}, // Berry names by their weight letter
        {"pagd8r", 600},
        {"ptmr8r", 400},
        {"Helvetica-Bold", 700},
        {"Arial,BoldItalic", 700},
        {"TimesNewRomanPS-BoldMT", 700},
        {"Times-Roman", 400},
        {"SourceSansPro-Semibold", 600},
        {"OpenSans-SemiBold", 600},
        {"LMRomanDemi10-Regular", 600},
        {"URWBookmanL-DemiBold", 600},
        {"Lato-Black", 900},
        {"Montserrat-ExtraBold", 800},
        {"Inter-Light", 300},
        {"FreeSerifBold-Identity-H", 700},
        {"Garamond", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FontWeight::ofName(c.name), c.weight) << c.name;
    }
}

// Descriptors as real documents carry them, against the body face of the same document.
TEST(FontWeight, TellsABoldFaceFromTheBodyFacesEvidence) {
    const Evidence cmr10{"CMR10", std::nullopt, false, 69};
    const Evidence nimbusRegular{"NimbusRomNo9L-Regu", std::nullopt, false, 85};
    const Evidence unnamed{"F12", std::nullopt, false, 80};
    const struct {
        std::string_view name;
        Evidence face;
        Evidence body;
        bool bold;
    } cases[] = {
        {"cmbx by its name", {"CMBX12", std::nullopt, false, 109}, cmr10, true},
        {"cmr5's wider stems are its optical size",
         {"CMR5", std::nullopt, false, 89},
         cmr10,
         false},
        {"cmss8 sans", {"CMSS8", std::nullopt, false, 87}, cmr10, false},
        {"URW Medi", {"NimbusRomNo9L-Medi", std::nullopt, false, 140}, nimbusRegular, true},
        {"URW italic", {"NimbusRomNo9L-ReguItal", std::nullopt, false, 78}, nimbusRegular, false},
        {"ForceBold",
         {"FreeSerifBold-Identity-H", std::nullopt, true, 162},
         {"FreeSerif-Identity-H", std::nullopt, false, 102},
         true},
        {"FontWeight 700", {"F3", 700, false, 80}, unnamed, true},
        {"FontWeight 500", {"F3", 500, false, 80}, unnamed, false},
        {"stems 1.5 times as wide", {"F7", std::nullopt, false, 120}, unnamed, true},
        {"stems a little wider", {"F7", std::nullopt, false, 100}, unnamed, false},
        {"no stems", {"F7", std::nullopt, false, std::nullopt}, unnamed, false},
        {"semibold over light body",
         {"X-Semibold", std::nullopt, false, std::nullopt},
         {"X-Light", std::nullopt, false, std::nullopt},
         true},
        {"bold over a semibold body",
         {"X-Bold", std::nullopt, false, std::nullopt},
         {"X-Semibold", std::nullopt, false, std::nullopt},
         false},
        {"bold over a bold body",
         {"CMBX10", std::nullopt, false, 114},
         {"CMBX10", std::nullopt, false, 114},
         false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FontWeight::bold(c.face, c.body), c.bold) << c.name;
    }
}

} // namespace
} // namespace pelorin
