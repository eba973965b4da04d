// The PDF/A font dictionary rules on small fixtures: the PDF/A-2B claim fixture with the font
// its page shows text with replaced, checked in one flavour, fails exactly the rules of its row
// on top of what the unchanged fixture fails in that flavour.

#include "tests/support/PdfFixture.h"
#include "tests/validator/ValidatorTesting.h"

#include <gtest/gtest.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <functional>
#include <set>
#include <string>

namespace pelorin::validator {
namespace {

using test::PdfFixture;

using FontMaker = std::function<QPDFObjectHandle(QPDF&)>;

// The claim fixture whose page shows its text with the font `make` makes (as /F1).
Bytes withFont(const FontMaker& make) {
    return PdfFixture::edited(PdfFixture::pdfaClaim(), [&](QPDF& pdf) {
        QPDFObjectHandle page = pdf.getAllPages()[0];
        QPDFObjectHandle fonts = page.getKey("/Resources").getKey("/Font");
        fonts.replaceKey("/F1", pdf.makeIndirectObject(make(pdf)));
    });
}

FontMaker font(const std::string& dictionary) {
    return [dictionary](QPDF&) { return QPDFObjectHandle::parse(dictionary); };
}

// Widths for the codes 32 to 126, all `width`.
std::string widths(int width) {
    std::string array = "[";
    for (int code = 32; code <= 126; ++code) {
        array += " " + std::to_string(width);
    }
    return array + " ]";
}

// A simple Type 1 font named `baseFont` with the entries `entries`, WinAnsi encoded.
FontMaker simpleFont(const std::string& baseFont, const std::string& entries) {
    return font("<< /Type /Font /Subtype /Type1 /BaseFont /" + baseFont +
                " /Encoding /WinAnsiEncoding " + entries + " >>");
}

const std::string complete = "/FirstChar 32 /LastChar 126 /Widths " + widths(500);

// The rule an embedded program that cannot be read also fails in PDF/A-2 (6.3.5-1 in PDF/A-1,
// 6.2.10.4.1-2 in PDF/A-4): it defines none of the glyphs the page shows.
const std::string unreadableProgramGlyphs = "6.2.11.4.1-2";

// A simple font with a full set of widths whose descriptor embeds an unreadable program as
// /FontFile3 with the /Subtype `format`.
FontMaker programOfFormat(const std::string& format) {
    return [format](QPDF& pdf) {
        QPDFObjectHandle font = simpleFont("GardenSans", complete)(pdf);
        QPDFObjectHandle descriptor = QPDFObjectHandle::parse(
            "<< /Type /FontDescriptor /FontName /GardenSans /Flags 32 /FontBBox [0 0 1000 1000] "
            "/ItalicAngle 0 /Ascent 800 /Descent -200 /CapHeight 700 /StemV 80 >>");
        descriptor.replaceKey("/FontFile3",
                              newStream(pdf, "<< /Subtype /" + format + " >>", "not a font"));
        font.replaceKey("/FontDescriptor", descriptor);
        return font;
    };
}

// What a composite font changes from the one the fixture builds: a consistent Type 0 font of a
// Type 0 CIDFont of Adobe-Japan1-2 whose CMap "Garden-H" is embedded.
struct Composite {
    std::string cidFontSubtype = "CIDFontType0";
    std::string cidFontSupplement = "2";
    std::string cmapOrdering = "Japan1";
    std::string cmapEntries = {};         // more entries of the CMap stream's dictionary
    std::string programWritingMode = "0"; // the WMode the CMap program defines
    std::string encoding = {};            // a CMap name in place of the embedded CMap
    bool embedProgram = false;            // embed an unreadable program as /FontFile2
};

FontMaker composite(const Composite& with) {
    return [with](QPDF& pdf) {
        QPDFObjectHandle descriptor = QPDFObjectHandle::parse(
            "<< /Type /FontDescriptor /FontName /GardenMincho /Flags 4 /FontBBox [0 0 1000 1000] "
            "/ItalicAngle 0 /Ascent 880 /Descent -120 /CapHeight 700 /StemV 80 >>");
        if (with.embedProgram) {
            descriptor.replaceKey("/FontFile2", newStream(pdf, "<< >>", "not a font"));
        }
        QPDFObjectHandle cidFont = QPDFObjectHandle::parse(
            "<< /Type /Font /Subtype /" + with.cidFontSubtype +
            " /BaseFont /GardenMincho /CIDSystemInfo << /Registry (Adobe) /Ordering (Japan1) "
            "/Supplement " +
            with.cidFontSupplement + " >> /DW 1000 >>");
        cidFont.replaceKey("/FontDescriptor", descriptor);
        QPDFObjectHandle type0 =
            QPDFObjectHandle::parse("<< /Type /Font /Subtype /Type0 /BaseFont /GardenMincho >>");
        type0.replaceKey("/DescendantFonts",
                         QPDFObjectHandle::newArray({pdf.makeIndirectObject(cidFont)}));
        if (!with.encoding.empty()) {
            type0.replaceKey("/Encoding", QPDFObjectHandle::newName("/" + with.encoding));
            return type0;
        }
        const std::string program =
            "/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CMapName /Garden-H def "
            "/WMode " +
            with.programWritingMode +
            " def 1 begincodespacerange <00> <FF> endcodespacerange 1 begincidrange <00> <FF> 1 "
            "endcidrange endcmap CMapName currentdict /CMap defineresource pop end end";
        type0.replaceKey("/Encoding",
                         newStream(pdf,
                                   "<< /Type /CMap /CMapName /Garden-H /CIDSystemInfo << "
                                   "/Registry (Adobe) /Ordering (" +
                                       with.cmapOrdering + ") /Supplement 2 >> " +
                                       with.cmapEntries + " >>",
                                   program));
        return type0;
    };
}

// A Type 3 font drawing every code from 32 to 126 with one glyph procedure that declares the
// width `declared` with d0; its /Widths give every code `listed`.
FontMaker type3(const std::string& declared, int listed) {
    return [declared, listed](QPDF& pdf) {
        std::string differences = "[32";
        for (int code = 32; code <= 126; ++code) {
            differences += " /box";
        }
        QPDFObjectHandle font = QPDFObjectHandle::parse(
            "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000] /FontMatrix [0.001 0 0 "
            "0.001 0 0] /FirstChar 32 /LastChar 126 /Widths " +
            widths(listed) + " /Encoding << /Type /Encoding /Differences " + differences +
            "] >> /Resources << >> >>");
        font.replaceKey(
            "/CharProcs",
            QPDFObjectHandle::newDictionary(
                {{"/box", newStream(pdf, "<< >>", declared + " 0 d0 0 0 500 500 re f")}}));
        return font;
    };
}

// The claim fixture whose page also holds a marked-content sequence with this ActualText (PDF
// string syntax).
Bytes withActualText(const std::string& text) {
    return PdfFixture::edited(PdfFixture::pdfaClaim(), [&](QPDF& pdf) {
        QPDFPageObjectHelper(pdf.getAllPages()[0])
            .addPageContents(
                QPDFObjectHandle::newStream(&pdf, "/Span << /ActualText " + text + " >> BDC EMC\n"),
                false);
    });
}

struct FontRuleCase {
    const char* flavour;
    const char* family;
    std::function<Bytes()> bytes;
    std::set<std::string> rules; // the rules that fail besides the unchanged fixture's
};

std::set<std::string> addedRuleFailures(const Bytes& base, const Bytes& changed,
                                        const std::string& flavour) {
    const std::set<std::string> baseline = failedRules(validated(base, flavour));
    std::set<std::string> added;
    for (const std::string& rule : failedRules(validated(changed, flavour))) {
        if (baseline.count(rule) == 0) {
            added.insert(rule);
        }
    }
    return added;
}

TEST(PdfaFontRules, EachFontChangeFailsExactlyItsRules) {
    const FontRuleCase cases[] = {
        {"2b",
         "font dictionary of another type",
         [] { return withFont(font("<< /Type /Fnt /Subtype /Type1 /BaseFont /Helvetica >>")); },
         {"6.2.11.2-1"}},
        {"2b",
         "font of an unknown subtype",
         [] { return withFont(font("<< /Type /Font /Subtype /Type5 /BaseFont /Helvetica >>")); },
         {"6.2.11.2-2"}},
        {"4",
         "font without a BaseFont",
         [] { return withFont(font("<< /Type /Font /Subtype /Type1 " + complete + " >>")); },
         {"6.2.10.2-3"}},
        {"2b",
         "simple font without FirstChar",
         [] { return withFont(simpleFont("GardenSans", "/LastChar 126 /Widths " + widths(500))); },
         {"6.2.11.2-4", "6.2.11.2-6"}},
        {"1b",
         "simple font without LastChar",
         [] { return withFont(simpleFont("GardenSans", "/FirstChar 32 /Widths " + widths(500))); },
         {"6.3.2-5", "6.3.2-6"}},
        {"2b",
         "Widths shorter than LastChar - FirstChar + 1",
         [] {
             return withFont(simpleFont("GardenSans", "/FirstChar 32 /LastChar 126 /Widths [1]"));
         },
         {"6.2.11.2-6"}},
        {"2b",
         "standard 14 font without widths",
         [] { return withFont(simpleFont("Courier", "")); },
         {}},
        {"2b",
         "font program of an unknown format",
         [] { return withFont(programOfFormat("Type2")); },
         {"6.2.11.2-7", unreadableProgramGlyphs}},
        {"2b",
         "OpenType program after PDF 1.4",
         [] { return withFont(programOfFormat("OpenType")); },
         {unreadableProgramGlyphs}},
        {"1b",
         "OpenType program in PDF/A-1",
         [] { return withFont(programOfFormat("OpenType")); },
         {"6.3.2-7", "6.3.5-1"}},
        {"2b", "composite font as built", [] { return withFont(composite({})); }, {}},
        {"2b",
         "CMap of another character collection",
         [] { return withFont(composite({.cmapOrdering = "Korea1"})); },
         {"6.2.11.3.1-1"}},
        {"2b",
         "CIDFont of a later supplement than its CMap",
         [] { return withFont(composite({.cidFontSupplement = "3"})); },
         {"6.2.11.3.1-1"}},
        {"1b",
         "CIDFont of a later supplement in PDF/A-1",
         [] { return withFont(composite({.cidFontSupplement = "3"})); },
         {}},
        {"4",
         "embedded Type 2 CIDFont without CIDToGIDMap",
         [] {
             return withFont(composite({.cidFontSubtype = "CIDFontType2", .embedProgram = true}));
         },
         {"6.2.10.3.2-1", "6.2.10.4.1-2"}},
        {"2b",
         "CMap neither predefined nor embedded",
         [] { return withFont(composite({.encoding = "Garden-H"})); },
         {"6.2.11.3.3-1"}},
        {"2b",
         "predefined CMap not embedded",
         [] { return withFont(composite({.encoding = "UniJIS-UCS2-H"})); },
         {}},
        {"2b",
         "predefined CMap of another character collection",
         [] { return withFont(composite({.encoding = "UniKS-UCS2-H"})); },
         {"6.2.11.3.1-1"}},
        {"1b",
         "predefined CMap not embedded in PDF/A-1",
         [] { return withFont(composite({.encoding = "UniJIS-UCS2-H"})); },
         {"6.3.3.3-1"}},
        {"2b",
         "CMap dictionary WMode unlike its program's",
         [] { return withFont(composite({.cmapEntries = "/WMode 1"})); },
         {"6.2.11.3.3-2"}},
        {"2b",
         "CMap built on a CMap that is not predefined",
         [] { return withFont(composite({.cmapEntries = "/UseCMap /Garden-Base"})); },
         {"6.2.11.3.3-3"}},
        {"2b",
         "Type 3 widths that agree with the glyph procedures",
         [] { return withFont(type3("500", 500)); },
         {}},
        {"2b",
         "Type 3 widths unlike the glyph procedures",
         [] { return withFont(type3("1000", 500)); },
         {"6.2.11.5-1"}},
        {"4",
         "text showing a code whose Differences name .notdef",
         [] {
             return withFont(font("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding "
                                  "<< /BaseEncoding /WinAnsiEncoding /Differences [80 /.notdef] "
                                  ">> >>"));
         },
         {"6.2.10.9-1"}},
        {"4",
         "ActualText with a private use character",
         [] { return withActualText("<FEFF0041E034>"); },
         {"6.2.10.8-1"}},
        {"4",
         "ActualText without private use characters",
         [] { return withActualText("(Garden)"); },
         {}},
    };
    for (const FontRuleCase& c : cases) {
        EXPECT_EQ(addedRuleFailures(PdfFixture::pdfaClaim(), c.bytes(), c.flavour), c.rules)
            << c.family << " (" << c.flavour << ")";
    }
}

// An embedded TrueType program whose advance widths the dictionary misstates.
TEST(PdfaFontRules, WidthsAreComparedWithTheEmbeddedProgram) {
    const std::optional<Bytes> embedded = PdfFixture::embeddedFont();
    if (!embedded) {
        GTEST_SKIP() << PdfFixture::embeddedFontFile << " is not installed";
    }
    const Bytes misstated = PdfFixture::edited(*embedded, [](QPDF& pdf) {
        QPDFObjectHandle page = pdf.getAllPages()[0];
        QPDFObjectHandle font = page.getKey("/Resources").getKey("/Font").getKey("/F2");
        font.replaceKey("/Widths", QPDFObjectHandle::parse(widths(100)));
    });
    EXPECT_EQ(addedRuleFailures(*embedded, misstated, "2b"), std::set<std::string>{"6.2.11.5-1"});
    const ValidationReport report = validated(misstated, "2b");
    const RuleResult& result = resultOf(report, "6.2.11.5", 1);
    ASSERT_GT(result.outcome.failed(), 0u);
    EXPECT_NE(result.outcome.failures()[0].detail.find("(value 100)"), std::string::npos)
        << result.outcome.failures()[0].detail;
}

// Damaged font dictionaries and glyph procedures give the rules' failures, never a crash.
TEST(PdfaFontRules, DamagedFontsFailTheirRules) {
    const Bytes extremeLimits = withFont(
        simpleFont("GardenSans", "/FirstChar 2147483647 /LastChar -2147483648 /Widths [(a) null]"));
    const ValidationReport report = validated(extremeLimits, "2b");
    const RuleResult& sizes = resultOf(report, "6.2.11.2", 6);
    ASSERT_EQ(sizes.outcome.failed(), 1u);
    EXPECT_NE(sizes.outcome.failures()[0].detail.find("size 2 instead of -4294967294"),
              std::string::npos)
        << sizes.outcome.failures()[0].detail;
    // A glyph procedure whose width overflows, and one that never reaches an operator.
    EXPECT_EQ(addedRuleFailures(PdfFixture::pdfaClaim(),
                                withFont(type3("99999999999999999999999999", 500)), "2b"),
              std::set<std::string>{"6.2.11.5-1"});
    EXPECT_EQ(addedRuleFailures(PdfFixture::pdfaClaim(),
                                withFont(type3(std::string(100'000, '7'), 500)), "2b"),
              std::set<std::string>{});
    // A CMap program of noise still has its dictionary judged.
    EXPECT_EQ(addedRuleFailures(PdfFixture::pdfaClaim(),
                                withFont(composite({.programWritingMode = "\x01\xff<<[[(("})),
                                "2b"),
              std::set<std::string>{});
}

// PDF/A-1 lets a font without a ToUnicode map pass by its glyph names only when it is a Type 1
// font whose names are those of the standard Latin or the Symbol character set; the later parts
// take any name of the Adobe Glyph List.
TEST(PdfaFontRules, PdfA1ToUnicodeExemptsOnlyStandardNamesOfType1Fonts) {
    // A non-embedded font of `subtype` whose /Differences give every code shown the name `name`.
    auto named = [](const std::string& subtype, const std::string& name) {
        std::string differences = "[32";
        for (int code = 32; code <= 126; ++code) {
            differences += " /" + name;
        }
        return withFont(font("<< /Type /Font /Subtype /" + subtype +
                             " /BaseFont /GardenSans /Encoding << /Differences " + differences +
                             " ] >> " + complete + " >>"));
    };
    const struct {
        const char* change;
        Bytes bytes;
        bool fails;
    } cases[] = {
        {"Type 1 names of the standard Latin set", named("Type1", "Aacute"), false},
        {"Type 1 names of the Symbol set", named("Type1", "alpha"), false},
        {"Type 1 names of the glyph list outside both sets", named("Type1", "afii10017"), true},
        {"Type 1 names in the uniXXXX form", named("Type1", "uni0411"), true},
        {"Type 3 names of the standard Latin set", named("Type3", "Aacute"), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(resultOf(validated(c.bytes, "1a"), "6.3.8", 1).outcome.failed() > 0, c.fails)
            << c.change;
    }
    EXPECT_EQ(
        resultOf(validated(named("Type1", "afii10017"), "2u"), "6.2.11.7.2", 1).outcome.failed(),
        0u);
}

} // namespace
} // namespace pelorin::validator
