// The PDF/A font program rules on small fixtures: the embedded TrueType fixture, changed in one
// way per row, fails exactly the rule of that change on top of what the unchanged fixture
// fails; hostile font programs give the rules' failures, never a crash.

#include "tests/support/PdfFixture.h"
#include "tests/support/TestPaths.h"
#include "tests/validator/EmbeddedFontEdits.h"
#include "tests/validator/ValidatorTesting.h"

#include <gtest/gtest.h>
#include <qpdf/QPDF.hh>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <tuple>
#include <utility>

namespace pelorin::validator {
namespace {

using test::PdfFixture;
using namespace EmbeddedFontEdits;

std::string programOf(QPDFObjectHandle font) {
    std::shared_ptr<Buffer> data =
        font.getKey("/FontDescriptor").getKey("/FontFile2").getStreamData();
    return {reinterpret_cast<const char*>(data->getBuffer()), data->getSize()};
}

unsigned readUint(const std::string& bytes, std::size_t at, int size) {
    unsigned value = 0;
    for (int index = 0; index < size; ++index) {
        value = (value << 8) | static_cast<unsigned char>(bytes.at(at + std::size_t(index)));
    }
    return value;
}

// The program's 'cmap' table cut down to its first subtable, renamed (platform, encoding).
void onlyCmap(QPDFObjectHandle font, char platform, char encoding) {
    std::string program = programOf(font);
    const unsigned tables = readUint(program, 4, 2);
    for (unsigned table = 0; table < tables; ++table) {
        const std::size_t record = 12 + 16 * std::size_t(table);
        if (program.compare(record, 4, "cmap") == 0) {
            const std::size_t cmap = readUint(program, record + 8, 4);
            program.replace(cmap + 2, 6, std::string{0, 1, 0, platform, 0, encoding});
        }
    }
    replaceProgram(font, program);
}

void onlySymbolCmap(QPDF&, QPDFObjectHandle font) {
    onlyCmap(font, 3, 0);
}

void symbolicWithOnlySymbolCmap(QPDF& pdf, QPDFObjectHandle font) {
    makeSymbolic(pdf, font);
    onlySymbolCmap(pdf, font);
}

void symbolicWithEncoding(QPDF&, QPDFObjectHandle font) {
    font.getKey("/FontDescriptor").replaceKey("/Flags", QPDFObjectHandle::newInteger(4));
}

void encoding(QPDFObjectHandle font, const std::string& value) {
    font.replaceKey("/Encoding", QPDFObjectHandle::parse(value));
}

void expertEncoding(QPDF&, QPDFObjectHandle font) {
    encoding(font, "/MacExpertEncoding");
}

void knownDifferences(QPDF&, QPDFObjectHandle font) {
    encoding(font, "<< /BaseEncoding /WinAnsiEncoding /Differences [69 /E] >>");
}

// Differences of known glyph names, but no Microsoft Unicode (3,1) cmap subtable to look them
// up in: the only subtable is Macintosh Roman (1,0).
void differencesWithoutUnicodeCmap(QPDF& pdf, QPDFObjectHandle font) {
    knownDifferences(pdf, font);
    onlyCmap(font, 1, 0);
}

void unknownDifferences(QPDF&, QPDFObjectHandle font) {
    encoding(font, "<< /BaseEncoding /WinAnsiEncoding /Differences [69 /Efancy] >>");
}

// A ToUnicode map that maps code 69 ("E", shown by the fixture) to the UTF-16 value `value`.
void mapE(QPDF& pdf, QPDFObjectHandle font, const std::string& value) {
    const std::string map = "/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
                            "1 begincodespacerange <00> <FF> endcodespacerange\n"
                            "1 beginbfchar <45> <" +
                            value +
                            "> endbfchar\n"
                            "endcmap CMapName currentdict /CMap defineresource pop end end\n";
    font.replaceKey("/ToUnicode", pdf.makeIndirectObject(QPDFObjectHandle::newStream(&pdf, map)));
}

void nonCharacterUnicode(QPDF& pdf, QPDFObjectHandle font) {
    mapE(pdf, font, "FFFE");
}

void privateUseUnicode(QPDF& pdf, QPDFObjectHandle font) {
    mapE(pdf, font, "E000");
}

std::set<std::string> addedProgramFailures(const Bytes& original, const Bytes& changed,
                                           const std::string& flavour) {
    const std::set<std::string> baseline = failedRules(validated(original, flavour));
    std::set<std::string> added;
    for (const std::string& rule : failedRules(validated(changed, flavour))) {
        if (baseline.count(rule) == 0) {
            added.insert(rule);
        }
    }
    return added;
}

struct FontCase {
    const char* change;
    void (*edit)(QPDF&, QPDFObjectHandle);
    const char* flavour;
    std::string rule; // the one rule that fails besides the unchanged fixture's
};

TEST(PdfaFontProgramRules, EachChangeFailsExactlyItsRule) {
    const std::optional<Bytes> fixture = PdfFixture::embeddedFont();
    if (!fixture) {
        GTEST_SKIP() << "fonts-dejavu-core is not installed";
    }
    const FontCase cases[] = {
        {"code without a glyph in the program", missingGlyph, "2b", "6.2.11.4.1-2"},
        {"code without a glyph in the program", missingGlyph, "4", "6.2.10.4.1-2"},
        {"non-symbolic TrueType with a cmap for symbols only", onlySymbolCmap, "2b", "6.2.11.6-1"},
        {"non-symbolic TrueType with a cmap for symbols only", onlySymbolCmap, "4", "6.2.10.6-1"},
        {"non-symbolic TrueType in MacExpertEncoding", expertEncoding, "2b", "6.2.11.6-2"},
        {"Differences naming a glyph outside the Adobe Glyph List", unknownDifferences, "2b",
         "6.2.11.6-2"},
        {"Differences without a (3,1) cmap", differencesWithoutUnicodeCmap, "2b", "6.2.11.6-2"},
        {"Differences in a non-symbolic TrueType", knownDifferences, "1b", "6.3.7-1"},
        {"symbolic TrueType with an Encoding", symbolicWithEncoding, "4", "6.2.10.6-3"},
        {"symbolic TrueType without a (3,0) cmap", makeSymbolic, "2b", "6.2.11.6-4"},
        {"symbolic TrueType with three cmaps", makeSymbolic, "1b", "6.3.7-3"},
        {"code of a symbolic TrueType without Unicode", symbolicWithOnlySymbolCmap, "2u",
         "6.2.11.7.2-1"},
        {"ToUnicode value U+FFFE", nonCharacterUnicode, "2u", "6.2.11.7.2-2"},
        {"ToUnicode value U+FFFE", nonCharacterUnicode, "4", "6.2.10.7-1"},
        {"private use character without ActualText", privateUseUnicode, "2a", "6.2.11.7.3-1"},
    };
    for (const FontCase& c : cases) {
        EXPECT_EQ(addedProgramFailures(*fixture, withFont(*fixture, c.edit), c.flavour),
                  std::set<std::string>{c.rule})
            << c.change << " (" << c.flavour << ")";
    }
}

Bytes corpusFile(const std::string& name) {
    std::ifstream file(test::corpusFolder() / "pdfua1" / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// The corpus file with `key` removed from its font descriptors.
Bytes withoutDescriptorEntry(const Bytes& original, const std::string& key) {
    return PdfFixture::edited(original, [&](QPDF& pdf) {
        for (QPDFObjectHandle object : pdf.getAllObjects()) {
            if (object.isDictionary() && object.hasKey(key)) {
                object.removeKey(key);
            }
        }
    });
}

// PDF/A-1 requires the CharSet of a Type 1 subset and the CIDSet of a CIDFont subset; the later
// parts judge them only when present.
TEST(PdfaFontProgramRules, PdfA1RequiresTheGlyphListsOfSubsets) {
    const struct {
        const char* file;
        const char* key;
        const char* rule;
    } cases[] = {
        {"7.21.4.2-t01-pass-a.pdf", "/CharSet", "6.3.5-2"},
        {"7.21.3.3-t01-pass-a.pdf", "/CIDSet", "6.3.5-3"},
    };
    for (const auto& c : cases) {
        const Bytes original = corpusFile(c.file);
        ASSERT_FALSE(original.empty()) << c.file;
        const Bytes changed = withoutDescriptorEntry(original, c.key);
        EXPECT_EQ(addedProgramFailures(original, changed, "1b"), std::set<std::string>{c.rule})
            << c.key;
        EXPECT_EQ(addedProgramFailures(original, changed, "2b"), std::set<std::string>{}) << c.key;
    }
}

void withoutEncoding(QPDF&, QPDFObjectHandle font) {
    font.removeKey("/Encoding");
}

// Without an Encoding, a non-symbolic TrueType font uses StandardEncoding, whose codes map to
// Unicode for the later parts; PDF/A-1 exempts from the ToUnicode map only the predefined
// encodings it names and the standard glyph names of a Type 1 font, so it needs one.
TEST(PdfaFontProgramRules, PdfA1ExemptsStandardEncodingOnlyInAType1Font) {
    const std::optional<Bytes> fixture = PdfFixture::embeddedFont();
    if (!fixture) {
        GTEST_SKIP() << "fonts-dejavu-core is not installed";
    }
    const Bytes changed = withFont(*fixture, withoutEncoding);
    EXPECT_EQ(addedProgramFailures(*fixture, changed, "1a").count("6.3.8-1"), 1u);
    EXPECT_EQ(addedProgramFailures(*fixture, changed, "2u").count("6.2.11.7.2-1"), 0u);
    EXPECT_EQ(failedRules(validated(*fixture, "1a")).count("6.3.8-1"), 0u);
}

// The fixture's font made a Type 0 font over its TrueType program: Identity-H, a CIDFontType2 of
// the Adobe-Identity-0 collection with the CIDToGIDMap `map` (the name /Identity or a stream),
// no ToUnicode map.
void makeIdentityType0(QPDF& pdf, QPDFObjectHandle font, QPDFObjectHandle map) {
    QPDFObjectHandle descendant = pdf.makeIndirectObject(QPDFObjectHandle::parse(
        "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /DejaVuSans /CIDSystemInfo "
        "<< /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /DW 1000 >>"));
    descendant.replaceKey("/FontDescriptor", font.getKey("/FontDescriptor"));
    descendant.replaceKey("/CIDToGIDMap", map);
    for (const char* key : {"/FirstChar", "/LastChar", "/Widths", "/Encoding"}) {
        font.removeKey(key);
    }
    font.replaceKey("/Subtype", QPDFObjectHandle::newName("/Type0"));
    font.replaceKey("/Encoding", QPDFObjectHandle::newName("/Identity-H"));
    font.replaceKey("/DescendantFonts", QPDFObjectHandle::newArray({descendant}));
}

// The fixture's font made a Type 0 font (makeIdentityType0) whose CIDs are its glyph numbers
// (/CIDToGIDMap /Identity), with a ToUnicode map of `toUnicode` when it is given; the page
// shows `text` with it.
Bytes identityCidFont(const Bytes& fixture, const std::string& text,
                      const std::string& toUnicode = "") {
    const Bytes cidFont = withFont(fixture, [&](QPDF& pdf, QPDFObjectHandle font) {
        makeIdentityType0(pdf, font, QPDFObjectHandle::newName("/Identity"));
        if (!toUnicode.empty()) {
            font.replaceKey("/ToUnicode", newStream(pdf, "<< >>", toUnicode));
        }
    });
    return PdfFixture::edited(cidFont, [&](QPDF& pdf) {
        QPDFObjectHandle page = pdf.getAllPages()[0];
        page.replaceKey("/Contents",
                        newStream(pdf, "<< >>", "BT /F2 18 Tf 72 780 Td " + text + " ET"));
    });
}

// The Unicode values of the codes the Type 0 fixtures show: glyphs 40, 72, 80 and 70 of the font.
const std::string shownToUnicode = "1 begincodespacerange <0000> <FFFF> endcodespacerange "
                                   "4 beginbfchar <0028> <0045> <0048> <0065> <0050> <006D> "
                                   "<0046> <0063> endbfchar";

// Text shown through an Identity CMap of a font outside the Adobe character collections maps to
// Unicode only through a ToUnicode map. ISO 19005-1 lists the Identity CMaps among the
// exemptions from it, but the public PDF/A-1 rule set asks a Unicode value of every glyph and
// its test files fail such text, as do the later parts: PDF/A-1 follows them.
TEST(PdfaFontProgramRules, IdentityCMapsNeedAToUnicodeMap) {
    const std::optional<Bytes> fixture = PdfFixture::embeddedFont();
    if (!fixture) {
        GTEST_SKIP() << "fonts-dejavu-core is not installed";
    }
    const Bytes withoutMap = identityCidFont(*fixture, "<0028004800500046> Tj");
    for (const auto& [flavour, clause] :
         {std::pair{"1a", "6.3.8"}, std::pair{"2u", "6.2.11.7.2"}}) {
        EXPECT_GT(resultOf(validated(withoutMap, flavour), clause, 1).outcome.failed(), 0u)
            << flavour;
    }
    const Bytes mapped = identityCidFont(*fixture, "<0028004800500046> Tj", shownToUnicode);
    EXPECT_EQ(resultOf(validated(mapped, "1a"), "6.3.8", 1).outcome.failed(), 0u);
}

// Codes are read by the codespace ranges of the font's CMap, each string of a TJ array on its
// own. Bytes that make no whole code, a string's last byte short of the two an Identity CMap
// reads among them, select CID 0, .notdef, which the font does not define as a glyph for them;
// so does a code that a CMap of one-byte codes maps to CID 0. Either refers to .notdef.
TEST(PdfaFontProgramRules, CodesFollowTheCodespaceOfTheCMap) {
    const std::optional<Bytes> fixture = PdfFixture::embeddedFont();
    if (!fixture) {
        GTEST_SKIP() << "fonts-dejavu-core is not installed";
    }
    const std::string oneByte = "1 begincodespacerange <00> <FF> endcodespacerange "
                                "1 begincidrange <00> <FF> 0 endcidrange";
    const struct {
        const char* text;
        std::string cmap; // an embedded CMap's program; empty: Identity-H
        bool fails;
    } cases[] = {
        {"<0028> Tj", "", false},              // a whole code
        {"<0028> Tj (#) Tj", "", true},        // a string of one byte
        {"<002823> Tj", "", true},             // a string ending in half a code
        {"[<0028> -20 <0048>] TJ", "", false}, // a whole code in each string
        {"[<00> <28>] TJ", "", true},          // a code split over two strings
        {"<2848> Tj", oneByte, false},         // two one-byte codes of glyphs
        {"<2800> Tj", oneByte, true},          // the second one of CID 0
    };
    for (const auto& c : cases) {
        Bytes bytes = identityCidFont(*fixture, c.text, shownToUnicode);
        if (!c.cmap.empty()) {
            bytes = withFont(bytes, [&](QPDF& pdf, QPDFObjectHandle font) {
                font.replaceKey("/Encoding",
                                newStream(pdf,
                                          "<< /Type /CMap /CMapName /OneByte /CIDSystemInfo "
                                          "<< /Registry (Adobe) /Ordering (Identity) "
                                          "/Supplement 0 >> >>",
                                          c.cmap));
            });
        }
        // The rules of glyphs present and of .notdef references.
        for (const auto& [flavour, present, notdef] : {std::tuple{"2b", "6.2.11.4.1", "6.2.11.8"},
                                                       std::tuple{"4", "6.2.10.4.1", "6.2.10.9"}}) {
            const ValidationReport report = validated(bytes, flavour);
            EXPECT_EQ(resultOf(report, present, 2).outcome.failed() > 0, c.fails)
                << c.text << (c.cmap.empty() ? "" : " (one-byte CMap), ") << flavour;
            EXPECT_EQ(resultOf(report, notdef, 1).outcome.failed() > 0, c.fails)
                << c.text << (c.cmap.empty() ? "" : " (one-byte CMap), ") << flavour;
        }
    }
}

// A Type 0 font with an embedded CMap selects the glyphs of the CIDs the CMap maps its codes
// to: CIDs the program lacks are glyphs it does not define.
TEST(PdfaFontProgramRules, EmbeddedCMapsSelectTheGlyphsOfTheirCids) {
    const Bytes original = corpusFile("7.21.3.3-t01-pass-a.pdf");
    ASSERT_FALSE(original.empty());
    auto withCMap = [&](const std::string& firstCid) {
        return PdfFixture::edited(original, [&](QPDF& pdf) {
            for (QPDFObjectHandle object : pdf.getAllObjects()) {
                if (object.isDictionary() && object.hasKey("/DescendantFonts")) {
                    QPDFObjectHandle cmap = QPDFObjectHandle::newStream(
                        &pdf, "1 begincodespacerange <0000> <FFFF> endcodespacerange "
                              "1 begincidrange <0000> <7FFF> " +
                                  firstCid + " endcidrange");
                    cmap.getDict().replaceKey(
                        "/CIDSystemInfo",
                        object.getKey("/DescendantFonts").getArrayItem(0).getKey("/CIDSystemInfo"));
                    cmap.getDict().replaceKey("/Type", QPDFObjectHandle::newName("/CMap"));
                    cmap.getDict().replaceKey("/CMapName", QPDFObjectHandle::newName("/Custom"));
                    object.replaceKey("/Encoding", pdf.makeIndirectObject(cmap));
                }
            }
        });
    };
    EXPECT_EQ(resultOf(validated(withCMap("0"), "2b"), "6.2.11.4.1", 2).outcome.failed(), 0u);
    EXPECT_GT(resultOf(validated(withCMap("30000"), "2b"), "6.2.11.4.1", 2).outcome.failed(), 0u);
    EXPECT_GT(resultOf(validated(withCMap("30000"), "4"), "6.2.10.4.1", 2).outcome.failed(), 0u);
}

// The fixture's font made a Type 0 font (makeIdentityType0), so that its text shows two-byte
// codes; its CIDToGIDMap maps every CID to glyph 40, and the CID of the first code shown ("Em")
// to glyph 0 with `notdefFirst`.
Bytes cidFontOfTheFixture(const Bytes& fixture, bool notdefFirst) {
    return withFont(fixture, [&](QPDF& pdf, QPDFObjectHandle font) {
        std::string map(2 * 0x10000, '\0');
        for (std::size_t cid = 0; cid < 0x10000; ++cid) {
            map[2 * cid + 1] = '\x28';
        }
        if (notdefFirst) {
            map[2 * 0x456D + 1] = '\0';
        }
        makeIdentityType0(pdf, font, newStream(pdf, "<< >>", map));
    });
}

// A CID that the CIDToGIDMap maps to glyph 0 selects .notdef, as a code of a simple TrueType
// font without a glyph does: the font defines no glyph for it, and the text refers to .notdef.
TEST(PdfaFontProgramRules, ACidMappedToGlyphZeroIsAGlyphNotDefined) {
    const std::optional<Bytes> fixture = PdfFixture::embeddedFont();
    if (!fixture) {
        GTEST_SKIP() << "fonts-dejavu-core is not installed";
    }
    const Bytes defined = cidFontOfTheFixture(*fixture, false);
    const Bytes notdef = cidFontOfTheFixture(*fixture, true);
    EXPECT_EQ(resultOf(validated(defined, "2b"), "6.2.11.4.1", 2).outcome.failed(), 0u);
    EXPECT_EQ(addedProgramFailures(defined, notdef, "2b"),
              (std::set<std::string>{"6.2.11.4.1-2", "6.2.11.8-1"}));
    EXPECT_EQ(addedProgramFailures(defined, notdef, "4"),
              (std::set<std::string>{"6.2.10.4.1-2", "6.2.10.9-1"}));
}

// A font that only a tiling pattern's content shows is used for rendering all the same: the
// fixture's page filled with a pattern that shows text in Helvetica, not embedded.
TEST(PdfaFontProgramRules, AFontShownInAPatternIsUsedForRendering) {
    const std::optional<Bytes> fixture = PdfFixture::embeddedFont();
    if (!fixture) {
        GTEST_SKIP() << "fonts-dejavu-core is not installed";
    }
    const Bytes patterned = PdfFixture::edited(*fixture, [](QPDF& pdf) {
        QPDFObjectHandle page = pdf.getAllPages()[0];
        QPDFObjectHandle resources = page.getKey("/Resources");
        QPDFObjectHandle pattern = newStream(
            pdf,
            "<< /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 9 9] /XStep 9 /YStep 9 >>",
            "BT /F1 9 Tf (a) Tj ET");
        QPDFObjectHandle helvetica = pdf.makeIndirectObject(
            QPDFObjectHandle::parse("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"));
        pattern.getDict().replaceKey(
            "/Resources", QPDFObjectHandle::newDictionary(
                              {{"/Font", QPDFObjectHandle::newDictionary({{"/F1", helvetica}})}}));
        resources.replaceKey("/Pattern", QPDFObjectHandle::newDictionary({{"/P0", pattern}}));
        page.addPageContents(pdf.newStream("/Pattern cs /P0 scn 0 0 90 90 re f"), false);
    });
    EXPECT_EQ(addedProgramFailures(*fixture, patterned, "2b").count("6.2.11.4.1-1"), 1u);
    EXPECT_EQ(addedProgramFailures(*fixture, patterned, "4").count("6.2.10.4.1-1"), 1u);
}

// A program that is not a font, or one cut short, fails the rules that read it; the run ends
// with a report.
TEST(PdfaFontProgramRules, HostileProgramsFailTheirRules) {
    const std::optional<Bytes> fixture = PdfFixture::embeddedFont();
    if (!fixture) {
        GTEST_SKIP() << "fonts-dejavu-core is not installed";
    }
    const auto truncated = [](QPDF&, QPDFObjectHandle font) {
        replaceProgram(font, programOf(font).substr(0, 2000));
    };
    for (const Bytes& hostile :
         {withFont(*fixture, damageProgram), withFont(*fixture, truncated)}) {
        const ValidationReport report = validated(hostile, "2b");
        EXPECT_GT(resultOf(report, "6.2.11.4.1", 2).outcome.failed(), 0u);
        EXPECT_GT(resultOf(report, "6.2.11.6", 1).outcome.failed(), 0u);
    }
}

} // namespace
} // namespace pelorin::validator
