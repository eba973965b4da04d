#include "validator/FontProgram.h"

#include "tests/support/PdfFixture.h"
#include "tests/support/TestPaths.h"
#include "tests/validator/EmbeddedFontEdits.h"
#include "tests/validator/ValidatorTesting.h"

#include <gtest/gtest.h>
#include <qpdf/QPDF.hh>

#include <fstream>
#include <functional>
#include <iterator>

namespace pelorin::validator {
namespace {

using test::PdfFixture;
using namespace EmbeddedFontEdits;

void keep(QPDF&, QPDFObjectHandle) {}

// The width of "E" (code 69) in /Widths, which starts at code 32, is not the program's.
void wrongWidth(QPDF&, QPDFObjectHandle font) {
    font.getKey("/Widths").setArrayItem(69 - 32, QPDFObjectHandle::newInteger(999));
}

struct FontCase {
    const char* name;
    void (*edit)(QPDF&, QPDFObjectHandle);
    const char* flavour;
    const char* clause;
    int test;
    bool fails;
};

bool fails(const Bytes& bytes, const FontCase& c) {
    return resultOf(validated(bytes, c.flavour), c.clause, c.test).outcome.failed() > 0;
}

// The TrueType cmap rules read the embedded program: DejaVu Sans has Unicode (3,1) and
// Macintosh Roman (1,0) subtables but no Microsoft Symbol (3,0) one; a damaged program has no
// cmap and fails, without a crash.
TEST(FontProgram, TrueTypeCmapRulesReadTheEmbeddedProgram) {
    const std::optional<Bytes> fixture = PdfFixture::embeddedFont();
    if (!fixture) {
        GTEST_SKIP() << "fonts-dejavu-core is not installed";
    }
    const FontCase cases[] = {
        {"non-symbolic", &keep, "ua1", "7.21.6", 1, false},
        {"non-symbolic", &keep, "ua2", "8.4.5.7", 1, false},
        {"symbolic without (3,0)", &makeSymbolic, "ua1", "7.21.6", 4, true},
        {"symbolic with (1,0)", &makeSymbolic, "ua2", "8.4.5.7", 4, false},
        {"damaged program", &damageProgram, "ua1", "7.21.6", 1, true},
        {"damaged program", &damageProgram, "ua2", "8.4.5.7", 1, true},
    };
    for (const FontCase& c : cases) {
        EXPECT_EQ(fails(withFont(*fixture, c.edit), c), c.fails) << c.name << " " << c.flavour;
    }
}

// Glyph presence and widths follow each shown code through the encoding and the program's cmap
// to its glyph: a symbolic font without a (3,0) subtable looks codes up in (1,0).
TEST(FontProgram, GlyphRulesFollowEachCodeToItsGlyph) {
    const std::optional<Bytes> fixture = PdfFixture::embeddedFont();
    if (!fixture) {
        GTEST_SKIP() << "fonts-dejavu-core is not installed";
    }
    const FontCase cases[] = {
        {"as embedded", &keep, "ua1", "7.21.4.1", 2, false},
        {"as embedded", &keep, "ua1", "7.21.5", 1, false},
        {"symbolic, looked up in (1,0)", &makeSymbolic, "ua1", "7.21.4.1", 2, false},
        {"missing glyph", &missingGlyph, "ua1", "7.21.4.1", 2, true},
        {"missing glyph", &missingGlyph, "ua2", "8.4.5.5.1", 2, true},
        {"damaged program", &damageProgram, "ua1", "7.21.4.1", 2, true},
        {"damaged program", &damageProgram, "ua1", "7.21.5", 1, false},
        {"wrong width", &wrongWidth, "ua1", "7.21.5", 1, true},
        {"wrong width", &wrongWidth, "ua2", "8.4.5.6", 1, true},
    };
    for (const FontCase& c : cases) {
        EXPECT_EQ(fails(withFont(*fixture, c.edit), c), c.fails)
            << c.name << " " << c.clause << "-" << c.test;
    }
    // Each of the 14 distinct codes of "Embedded DejaVu Sans" is checked.
    const ValidationReport report = validated(*fixture, "ua1");
    EXPECT_EQ(resultOf(report, "7.21.4.1", 2).outcome.passed(), 14u);
    EXPECT_EQ(resultOf(report, "7.21.5", 1).outcome.passed(), 14u);
}

// A real subset CIDFont with a complete CIDSet passes; with the CIDSet emptied, the glyphs its
// program draws are no longer identified.
TEST(FontProgram, ACidSetIdentifiesEveryGlyphOfTheProgram) {
    std::ifstream file(test::corpusFolder() / "pdfua1" / "7.21.3.3-t01-pass-a.pdf",
                       std::ios::binary);
    const Bytes original{std::istreambuf_iterator<char>(file), {}};
    ASSERT_FALSE(original.empty());
    const RuleOutcome complete = resultOf(validated(original, "ua1"), "7.21.4.2", 2).outcome;
    EXPECT_EQ(complete.failed(), 0u);
    EXPECT_GT(complete.passed(), 0u);
    const Bytes emptied = PdfFixture::edited(original, [](QPDF& pdf) {
        for (QPDFObjectHandle object : pdf.getAllObjects()) {
            if (object.isDictionary() && object.hasKey("/CIDSet")) {
                object.getKey("/CIDSet").replaceStreamData(
                    std::string(4, '\0'), QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
            }
        }
    });
    EXPECT_GT(resultOf(validated(emptied, "ua1"), "7.21.4.2", 2).outcome.failed(), 0u);
}

TEST(FontProgram, RefusesWhatIsNotAFontOrTooLarge) {
    EXPECT_FALSE(FontProgram::read(""));
    EXPECT_FALSE(FontProgram::read("not a font program"));
    EXPECT_FALSE(FontProgram::read(std::string(FontProgram::maximumBytes + 1, '\0')));
}

} // namespace
} // namespace pelorin::validator
