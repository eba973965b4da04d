#include "engine/inspect/SubstituteFonts.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace pelorin::engine {
namespace {

TEST(SubstituteFonts, StandardNamesAndTheirAlternatives) {
    const std::pair<const char*, const char*> cases[] = {
        {"Helvetica", "Helvetica"},
        {"Times-BoldItalic", "Times-BoldItalic"},
        {"ZapfDingbats", "ZapfDingbats"},
        {"ABCDEF+Courier", "Courier"},
        {"Arial", "Helvetica"},
        {"Arial,Bold", "Helvetica-Bold"},
        {"ArialMT", "Helvetica"},
        {"Arial-BoldItalicMT", "Helvetica-BoldOblique"},
        {"TimesNewRoman,Italic", "Times-Italic"},
        {"TimesNewRomanPSMT", "Times-Roman"},
        {"TimesNewRomanPS-BoldMT", "Times-Bold"},
        {"CourierNew,BoldItalic", "Courier-BoldOblique"},
        {"Helvetica,Bold", "Helvetica-Bold"},
        {"Helvetica-Narrow", nullptr},
        {"DejaVuSans", nullptr},
        {"Calibri", nullptr},
        {"abcdef+Helvetica", nullptr}, // a subset prefix is upper-case
        {"", nullptr},
    };
    for (const auto& [name, standard] : cases) {
        const auto found = SubstituteFonts::standardName(name);
        if (standard == nullptr) {
            EXPECT_FALSE(found.has_value()) << name;
        } else {
            EXPECT_EQ(found, standard) << name;
        }
    }
}

class SubstituteFontsFolder : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(folder / "truetype" / "liberation2");
    }

    void install(const std::filesystem::path& relative, const std::string& data = "font") {
        std::ofstream(folder / relative) << data;
    }

    const test::TemporaryFolder temporary;
    const std::filesystem::path folder = temporary.path();
};

TEST_F(SubstituteFontsFolder, FindsAMetricCompatibleFileInAnySubfolder) {
    install("truetype/liberation2/LiberationSans-Bold.ttf");
    install("truetype/liberation2/LiberationSerif-Regular.ttf", ""); // empty: not a font
    SubstituteFonts fonts({folder});
    EXPECT_EQ(fonts.find("Helvetica-Bold"),
              folder / "truetype" / "liberation2" / "LiberationSans-Bold.ttf");
    EXPECT_FALSE(fonts.find("Helvetica").has_value());
    EXPECT_FALSE(fonts.find("Times-Roman").has_value());
    EXPECT_FALSE(fonts.find("Arial").has_value()); // only standard names are looked up
    EXPECT_EQ(SubstituteFonts::exampleFamily("Times-Roman"), "Liberation Serif");
}

TEST_F(SubstituteFontsFolder, AMissingFolderHasNoFonts) {
    SubstituteFonts fonts({folder / "absent"});
    EXPECT_FALSE(fonts.find("Courier").has_value());
}

} // namespace
} // namespace pelorin::engine
