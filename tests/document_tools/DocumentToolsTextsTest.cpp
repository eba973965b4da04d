// The texts of the document tools: field kind names, picker entries, the drafted controls line,
// the PDF/UA part offered per version and the contrast of one colour pair.

#include "Pelorin/model/tools/DocumentToolsTexts.h"
#include "core/model/NewFieldEdit.h"
#include "core/model/PDFEdits.h"
#include "core/model/PDFLink.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace pelorin {
namespace {

namespace T = DocumentToolsTexts;

TEST(DocumentToolsTexts, FieldKindsLoseTheirSlashOnlyWhenKnown) {
    const std::pair<const char*, const char*> kinds[] = {{"/Tx", "Text field"},
                                                         {"Tx", "Text field"},
                                                         {"Btn", "Button or checkbox"},
                                                         {"/Ch", "Choice list"},
                                                         {"Sig", "Signature"},
                                                         {"/Xyz", "/Xyz"},
                                                         {"", ""}};
    for (const auto& [kind, name] : kinds)
        EXPECT_EQ(T::fieldKindName(kind), name) << kind;
}

TEST(DocumentToolsTexts, PickerEntries) {
    EXPECT_EQ(T::stateEntry("Off"), "Off (no selection)");
    EXPECT_EQ(T::stateEntry("Yes"), "Yes");
    const PDFLink bare{"l", 3, ""};
    EXPECT_EQ(T::linkEntry(bare, ""), "Page 3 · Link with no description");
    EXPECT_EQ(T::linkEntry(PDFLink{"l", 1, "Contact"}, "Contact"), "Page 1 · Contact");
    EXPECT_EQ(T::linkEntry(bare, "", "Section 4"),
              "Page 3 · Link with no description · \u201CSection 4\u201D");
    // The draft's description is the entry's; the visible text follows only where it differs.
    EXPECT_EQ(T::linkEntry(bare, "Section 4", "Section 4"), "Page 3 · Section 4");
    EXPECT_EQ(T::linkEntry(bare, "Fees", "Section 4"), "Page 3 · Fees · \u201CSection 4\u201D");
    // A long text is cut to be read aloud, never inside a character of several code points.
    const std::string flags(60, 'x');
    const std::string cut = std::string(47, 'a') + "e\u0301";
    EXPECT_EQ(T::linkEntry(bare, "", cut + flags),
              "Page 3 · Link with no description · \u201C" + cut + "…\u201D");
    EXPECT_EQ(T::linkEntry(bare, cut + flags), "Page 3 · " + cut + "…");

    // Without visible text, a link without a description is told by where it leads.
    PDFLink toPage = bare;
    toPage.targetPage = 12;
    EXPECT_EQ(T::linkEntry(toPage, ""), "Page 3 · Link with no description · to page 12");
    EXPECT_EQ(T::linkEntry(toPage, "Fees"), "Page 3 · Fees");
    EXPECT_EQ(T::linkEntry(toPage, "", "Fees"),
              "Page 3 · Link with no description · \u201CFees\u201D");
}

TEST(DocumentToolsTexts, LinkTargets) {
    const auto target = [](std::optional<std::int64_t> page, std::optional<std::string> address) {
        return T::linkTarget(PDFLink{"l", 1, "", page, std::move(address)});
    };
    EXPECT_EQ(target(std::nullopt, std::nullopt), "");
    EXPECT_EQ(target(7, std::nullopt), "to page 7");
    const std::pair<const char*, const char*> addresses[] = {
        {"https://tug.org/texlive/", "tug.org/texlive"},
        {"https://example.org/help/fees.html?id=3#top", "example.org/help/fees.html"},
        {"http://example.org", "example.org"},
        {"mailto:club@example.org", "club@example.org"},
        {"https://example.org/a%20b", "example.org/a b"},
        {"not an address at all", "not an address at all"},
        {"https://example.org/%0Aline", "example.org/ line"},
    };
    for (const auto& [address, named] : addresses)
        EXPECT_EQ(target(std::nullopt, address), named) << address;
}

TEST(DocumentToolsTexts, NewControlsLine) {
    PDFEdits edits;
    EXPECT_EQ(T::newControlsLine(edits), std::nullopt);
    edits.newFields = std::vector<NewFieldEdit>{};
    EXPECT_EQ(T::newControlsLine(edits), std::nullopt);
    edits.newFields->resize(1);
    EXPECT_EQ(T::newControlsLine(edits),
              "1 new control is in your draft. Validate to add it to the checked output.");
    edits.newFields->resize(2);
    EXPECT_EQ(T::newControlsLine(edits),
              "2 new controls are in your draft. Validate to add them to the checked output.");
}

TEST(DocumentToolsTexts, PdfuaPartPerVersion) {
    const std::pair<const char*, std::int64_t> versions[] = {
        {"2.0", 2}, {"1.7", 1}, {"1.4", 1}, {"", 1}, {"2", 1}};
    for (const auto& [version, part] : versions)
        EXPECT_EQ(T::offeredPdfuaPart(version), part) << version;
    EXPECT_EQ(T::versionLine("2.0"), "This file uses PDF 2.0. Independent validation will use "
                                     "PDF/UA-2. The app does not convert between PDF 1.x and PDF "
                                     "2.x.");
    EXPECT_EQ(T::pdfuaEntry(1), "Set PDF/UA-1 identification for review");
}

TEST(DocumentToolsTexts, ContrastOfOnePair) {
    struct Row {
        const char* foreground;
        const char* background;
        const char* ratio; // nothing: the pair is invalid
        bool normal;
        bool large;
    };
    const Row rows[] = {
        {"15201C", "F6F6F0", "15.42 : 1", true, true},
        {"000000", "#ffffff", "21.00 : 1", true, true},
        {" #ffffff ", "000000", "21.00 : 1", true, true},
        {"777777", "FFFFFF", "4.48 : 1", false, true},
        // Just under 3:1 on white (2.995…), shown rounded up to 3.00.
        {"959595", "FFFFFF", "3.00 : 1", false, false},
        {"FFF", "000000", nullptr, false, false},
        {"GGGGGG", "000000", nullptr, false, false},
        {"", "000000", nullptr, false, false},
        {"0x1234", "000000", nullptr, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.foreground) + " on " + row.background);
        const auto result = T::contrast(row.foreground, row.background);
        if (!row.ratio) {
            EXPECT_EQ(result, std::nullopt);
            continue;
        }
        ASSERT_TRUE(result);
        EXPECT_EQ(result->ratio, row.ratio);
        EXPECT_EQ(result->normalMet, row.normal);
        EXPECT_EQ(result->largeMet, row.large);
    }
}

// Qt sets the process locale from the environment; the ratio is written the same under a locale
// whose decimal mark is a comma.
TEST(DocumentToolsTexts, TheContrastRatioIgnoresTheProcessLocale) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string locales = folder.path().toStdString();
    const std::string compile =
        "localedef -c -i de_DE -f UTF-8 '" + locales + "/de_DE.UTF-8' >/dev/null 2>&1";
    if (std::system(compile.c_str()) != 0 || !std::filesystem::exists(locales + "/de_DE.UTF-8"))
        GTEST_SKIP() << "localedef could not compile a German locale here";
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    ::setenv("LOCPATH", locales.c_str(), 1);
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr);
    const auto result = T::contrast("15201C", "F6F6F0");
    std::setlocale(LC_ALL, previous.c_str());
    ::unsetenv("LOCPATH");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->ratio, "15.42 : 1");
}

} // namespace
} // namespace pelorin
