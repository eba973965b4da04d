// ISO 14289-1, clause 7.21: fonts used by content shall be embedded, encoded and mapped to
// Unicode so that their text can be read; embedded programs are read with FreeType. Only fonts
// that content shows text with are checked.

#include "validator/CMapFile.h"
#include "validator/Decimal.h"
#include "validator/EmbeddedFont.h"
#include "validator/FontProgram.h"
#include "validator/GlyphNames.h"
#include "validator/Type1Program.h"
#include "validator/rules/FontDictionaryChecks.h"
#include "validator/rules/PredefinedCMaps.h"
#include "validator/rules/RuleSupport.h"
#include "validator/rules/RuleTables.h"

#include <array>
#include <cmath>
#include <sstream>

namespace pelorin::validator {

namespace {

using namespace RuleSupport;
using namespace FontDictionaryChecks;

constexpr long long symbolicFlag = 1 << 2;

// Whether the font is a subset: its name starts with six capital letters and "+".
bool isSubset(QPDFObjectHandle font) {
    std::string name = PdfObjects::nameAt(font, "/BaseFont").value_or("");
    return name.size() > 7 && name[6] == '+' &&
           std::all_of(name.begin(), name.begin() + 6, [](char c) { return c >= 'A' && c <= 'Z'; });
}

void fontEmbedded(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    forEachFont(document, [&](const FontUse& use, QPDFObjectHandle font) {
        if (subtypeOf(font) == "Type3" || !use.visible) {
            return;
        }
        outcome.check(!EmbeddedFont::programStream(font).isNull(), use.context);
    });
}

std::set<std::string> charSetNames(const std::string& charSet) {
    std::set<std::string> names;
    std::size_t at = 0;
    while ((at = charSet.find('/', at)) != std::string::npos) {
        std::size_t end = charSet.find_first_of("/ \t\r\n", at + 1);
        std::string name = charSet.substr(at + 1, end == std::string::npos ? end : end - at - 1);
        if (!name.empty()) {
            names.insert(name);
        }
        at = end == std::string::npos ? charSet.size() : end;
    }
    return names;
}

// The glyph names of a Type 1 program (/FontFile) or of a CFF program (/FontFile3) read from
// its charset.
std::optional<std::set<std::string>> programGlyphNames(QPDFObjectHandle descriptor) {
    if (std::optional<std::string> type1 =
            PdfObjects::streamData(PdfObjects::get(descriptor, "/FontFile"))) {
        return type1GlyphNames(*type1);
    }
    std::optional<std::string> data =
        PdfObjects::streamData(PdfObjects::get(descriptor, "/FontFile3"));
    std::optional<FontProgram> program = data ? FontProgram::read(std::move(*data)) : std::nullopt;
    return program ? program->glyphNames() : std::nullopt;
}

void charSetComplete(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    forEachFont(document, [&](const FontUse& use, QPDFObjectHandle font) {
        QPDFObjectHandle descriptor = EmbeddedFont::descriptorOf(font);
        QPDFObjectHandle charSet = PdfObjects::get(descriptor, "/CharSet");
        if (!charSet.isString() || !isSubset(font)) {
            return;
        }
        std::optional<std::set<std::string>> glyphs = programGlyphNames(descriptor);
        if (!glyphs) {
            return;
        }
        glyphs->erase(".notdef");
        std::set<std::string> listed = charSetNames(charSet.getStringValue());
        listed.erase(".notdef");
        outcome.check(listed == *glyphs, use.context);
    });
}

// A glyph is present when the code's mapping reaches a glyph of the program; a program that
// cannot be read has none.
void glyphsPresent(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    forEachRenderedCode(document, [&](const FontUse& use, const EmbeddedFont& font,
                                      std::uint32_t code) {
        std::optional<unsigned> glyph = font.glyphOf(code);
        outcome.check(font.program() && (!glyph || font.program()->hasGlyph(*glyph)), use.context);
    });
}

// Whether bit `cid` of a CIDSet stream is set; its high-order bit is CID 0.
bool inCidSet(const std::string& cidSet, std::uint32_t cid) {
    std::size_t byte = cid / 8;
    return byte < cidSet.size() &&
           (static_cast<unsigned char>(cidSet[byte]) & (0x80u >> (cid % 8))) != 0;
}

void cidSetComplete(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    forEachFont(document, [&](const FontUse& use, QPDFObjectHandle font) {
        std::optional<std::string> cidSet =
            PdfObjects::streamData(PdfObjects::get(EmbeddedFont::descriptorOf(font), "/CIDSet"));
        if (subtypeOf(font) != "Type0" || !cidSet || !isSubset(font)) {
            return;
        }
        EmbeddedFont embedded(font);
        if (!embedded.program()) {
            return;
        }
        std::set<std::uint32_t> drawn = embedded.drawnCids();
        outcome.check(std::all_of(drawn.begin(), drawn.end(),
                                  [&](std::uint32_t cid) { return inCidSet(*cidSet, cid); }),
                      use.context);
    });
}

bool isTrueType(QPDFObjectHandle font) {
    return subtypeOf(font) == "TrueType";
}

bool isSymbolic(QPDFObjectHandle font) {
    return (PdfObjects::integerAt(EmbeddedFont::descriptorOf(font), "/Flags").value_or(0) &
            symbolicFlag) != 0;
}

bool isLatinEncoding(const std::optional<std::string>& name) {
    return name == "MacRomanEncoding" || name == "WinAnsiEncoding";
}

std::string encodingProblem(QPDFObjectHandle encoding) {
    if (encoding.isName()) {
        return isLatinEncoding(PdfObjects::name(encoding))
                   ? ""
                   : "its Encoding is neither MacRomanEncoding nor WinAnsiEncoding";
    }
    if (!encoding.isDictionary()) {
        return "it has no Encoding";
    }
    if (!isLatinEncoding(PdfObjects::nameAt(encoding, "/BaseEncoding"))) {
        return "its BaseEncoding is neither MacRomanEncoding nor WinAnsiEncoding";
    }
    QPDFObjectHandle differences = PdfObjects::get(encoding, "/Differences");
    if (differences.isArray()) {
        for (QPDFObjectHandle& item : differences.getArrayAsVector()) {
            std::optional<std::string> glyph = PdfObjects::name(item);
            if (glyph && !isKnownGlyphName(*glyph)) {
                return "its Differences name the glyph " + *glyph +
                       ", which is not in the Adobe Glyph List";
            }
        }
    }
    return "";
}

void nonSymbolicEncoding(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    forEachFont(document, [&](const FontUse& use, QPDFObjectHandle font) {
        if (!isTrueType(font) || isSymbolic(font)) {
            return;
        }
        std::string problem = encodingProblem(PdfObjects::get(font, "/Encoding"));
        QPDFObjectHandle encoding = PdfObjects::get(font, "/Encoding");
        std::optional<std::string> name = PdfObjects::name(encoding);
        if (!name) {
            name = PdfObjects::nameAt(encoding, "/BaseEncoding");
        }
        bool differences = PdfObjects::get(encoding, "/Differences").isArray();
        outcome.check(problem.empty(), use.context,
                      {name.value_or("null"), differences ? "true" : "false",
                       differences ? (problem.empty() ? "true" : "false") : "null"});
    });
}

void symbolicEncoding(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    forEachFont(document, [&](const FontUse& use, QPDFObjectHandle font) {
        if (isTrueType(font) && isSymbolic(font)) {
            outcome.check(!PdfObjects::has(font, "/Encoding"), use.context);
        }
    });
}

// The cmap subtables of the embedded program of a TrueType font used visibly, for fonts whose
// symbolic flag is `symbolic`; an unreadable program has none.
void forEachTrueTypeCmap(
    const CheckedDocument& document, bool symbolic,
    const std::function<void(const FontUse&, const std::vector<std::pair<int, int>>&)>& visit) {
    forEachFont(document, [&](const FontUse& use, QPDFObjectHandle font) {
        if (!isTrueType(font) || isSymbolic(font) != symbolic || !use.visible) {
            return;
        }
        std::optional<std::string> data =
            PdfObjects::streamData(PdfObjects::get(EmbeddedFont::descriptorOf(font), "/FontFile2"));
        if (!data) {
            return;
        }
        std::optional<FontProgram> program = FontProgram::read(std::move(*data));
        visit(use, program ? program->cmapEncodings() : std::vector<std::pair<int, int>>{});
    });
}

bool hasCmap(const std::vector<std::pair<int, int>>& encodings, int platform, int encoding) {
    return std::find(encodings.begin(), encodings.end(), std::pair{platform, encoding}) !=
           encodings.end();
}

using CmapEncodings = std::vector<std::pair<int, int>>;

// The cmap subtables an embedded TrueType program needs, by PDF/UA part. A non-symbolic program
// has one for its lookups: for PDF/UA-1 one other than (3,0); for PDF/UA-2 Microsoft Unicode
// (3,1) or Macintosh Roman (1,0). A symbolic program has Microsoft Symbol (3,0); for PDF/UA-1 a
// single cmap also serves, for PDF/UA-2 Macintosh Roman (1,0).
struct CmapRequirement {
    bool (*nonSymbolic)(const CmapEncodings&);
    bool (*symbolic)(const CmapEncodings&);
};

constexpr std::array<CmapRequirement, 2> cmapRequirements = {{
    {[](const CmapEncodings& encodings) {
         return encodings.size() > (hasCmap(encodings, 3, 0) ? 1u : 0u);
     },
     [](const CmapEncodings& encodings) {
         return hasCmap(encodings, 3, 0) || encodings.size() == 1;
     }},
    {[](const CmapEncodings& encodings) {
         return hasCmap(encodings, 3, 1) || hasCmap(encodings, 1, 0);
     },
     [](const CmapEncodings& encodings) {
         return hasCmap(encodings, 3, 0) || hasCmap(encodings, 1, 0);
     }},
}};

void nonSymbolicCmap(const CheckedDocument& document, const Flavour& flavour,
                     RuleOutcome& outcome) {
    const CmapRequirement& requirement = forPdfUAPart(cmapRequirements, flavour);
    forEachTrueTypeCmap(document, false, [&](const FontUse& use, const auto& encodings) {
        outcome.check(requirement.nonSymbolic(encodings), use.context);
    });
}

void symbolicCmap(const CheckedDocument& document, const Flavour& flavour, RuleOutcome& outcome) {
    const CmapRequirement& requirement = forPdfUAPart(cmapRequirements, flavour);
    forEachTrueTypeCmap(document, true, [&](const FontUse& use, const auto& encodings) {
        outcome.check(requirement.symbolic(encodings), use.context,
                      {decimal(static_cast<long long>(encodings.size()))});
    });
}

// Fonts whose text maps to Unicode without a ToUnicode map (ISO 14289-1, 7.21.7): simple
// fonts with a standard encoding and known glyph names, and Type 0 fonts of the Adobe
// character collections with a predefined CMap.
bool mapsWithoutToUnicode(QPDFObjectHandle font) {
    std::string subtype = subtypeOf(font);
    if (subtype == "Type0") {
        QPDFObjectHandle info = PdfObjects::get(EmbeddedFont::descendant(font), "/CIDSystemInfo");
        std::optional<std::string> ordering = PdfObjects::textAt(info, "/Ordering");
        std::optional<std::string> encoding = PdfObjects::nameAt(font, "/Encoding");
        return PdfObjects::textAt(info, "/Registry") == "Adobe" &&
               (ordering == "GB1" || ordering == "CNS1" || ordering == "Japan1" ||
                ordering == "Korea1") &&
               encoding && isPredefinedCMap(*encoding) && !encoding->starts_with("Identity");
    }
    QPDFObjectHandle encoding = PdfObjects::get(font, "/Encoding");
    if (encoding.isName()) {
        return isLatinEncoding(PdfObjects::name(encoding)) ||
               PdfObjects::name(encoding) == "MacExpertEncoding";
    }
    if (encoding.isDictionary()) {
        return encodingProblem(encoding).empty();
    }
    std::string name = PdfObjects::nameAt(font, "/BaseFont").value_or("");
    return subtype == "Type1" && (name == "Symbol" || name == "ZapfDingbats");
}

void unicodeMapped(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    forEachFont(document, [&](const FontUse& use, QPDFObjectHandle font) {
        bool mapped = PdfObjects::has(font, "/ToUnicode") || mapsWithoutToUnicode(font);
        outcome.check(mapped, use.context);
    });
}

void unicodeValues(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    forEachFont(document, [&](const FontUse& use, QPDFObjectHandle font) {
        std::optional<std::string> data =
            PdfObjects::streamData(PdfObjects::get(font, "/ToUnicode"));
        if (!data) {
            return;
        }
        CMapFile map(*data);
        for (std::uint32_t code : use.codes) {
            std::optional<std::u16string> value = map.unicodeOf(code);
            bool forbidden = value && value->size() == 1 &&
                             ((*value)[0] == 0 || (*value)[0] == 0xFEFF || (*value)[0] == 0xFFFE);
            outcome.check(!forbidden, use.context);
        }
    });
}

constexpr Rule rules[] = {
    {pdfUA1, "7.21.3.1", 1, "PDType0Font",
     "For any given composite (Type 0) font within a conforming file, the CIDSystemInfo entry in "
     "its CIDFont dictionary and its Encoding dictionary shall have the following relationship: - "
     "If the Encoding key in the Type 0 font dictionary is Identity-H or Identity-V, any values of "
     "Registry, Ordering, and Supplement may be used in the CIDSystemInfo entry of the CIDFont. - "
     "Otherwise, the corresponding Registry and Ordering strings in both CIDSystemInfo "
     "dictionaries shall be identical, and the value of the Supplement key in the CIDSystemInfo "
     "dictionary of the CIDFont shall be less than or equal to the Supplement key in the "
     "CIDSystemInfo dictionary of the CMap",
     "cmapName == \"Identity-H\" || cmapName == \"Identity-V\" || (CIDFontOrdering != null && "
     "CIDFontOrdering == CMapOrdering && CIDFontRegistry != null && CIDFontRegistry == "
     "CMapRegistry && CIDFontSupplement != null && CMapSupplement != null && CIDFontSupplement <= "
     "CMapSupplement)",
     "CIDSystemInfo entries the CIDFont and CMap dictionaries of a Type 0 font are not compatible "
     "(CIDSystemInfo Ordering = %1, CMap Ordering = %2, CIDSystemInfo Registry = %3, CMap Registry "
     "= %4, CIDSystemInfo Supplement = %5, CMap Supplement = %6)",
     cidSystemInfo},
    {pdfUA1, "7.21.3.2", 1, "PDCIDFont",
     "ISO 32000-1:2008, 9.7.4, Table 117 requires that all embedded Type 2 CIDFonts in the CIDFont "
     "dictionary shall contain a CIDToGIDMap entry that shall be a stream mapping from CIDs to "
     "glyph indices or the name Identity, as described in ISO 32000-1:2008, 9.7.4, Table 117",
     "Subtype != \"CIDFontType2\" || CIDToGIDMap != null || containsFontFile == false",
     "A Type 2 CIDFont dictionary has missing or invalid CIDToGIDMap entry", cidToGidMap},
    {pdfUA1, "7.21.3.3", 1, "PDCMap",
     "All CMaps used within a PDF/UA file, except those listed in ISO 32000-1:2008, 9.7.5.2, Table "
     "118, shall be embedded in that file as described in ISO 32000-1:2008, 9.7.5",
     predefinedOrEmbeddedCMapTest, "A non-standard CMap %1 is not embedded", cmapEmbedded},
    {pdfUA1, "7.21.3.3", 2, "CMapFile",
     "For those CMaps that are embedded, the integer value of the WMode entry in the CMap "
     "dictionary shall be identical to the WMode value in the embedded CMap stream",
     "WMode == dictWMode",
     "WMode entry (value %1) in the embedded CMap and in the CMap dictionary (value %2) are not "
     "identical",
     cmapWritingMode},
    {pdfUA1, "7.21.3.3", 3, "PDReferencedCMap",
     "A CMap shall not reference any other CMap except those listed in ISO 32000-1:2008, 9.7.5.2, "
     "Table 118",
     predefinedCMapTest, "A CMap references another non-standard CMap %1", cmapReferences},
    {pdfUA1, "7.21.4.1", 1, "PDFont",
     "The font programs for all fonts used for rendering within a conforming file shall be "
     "embedded within that file, as defined in ISO 32000-1:2008, 9.9",
     "Subtype == \"Type3\" || Subtype == \"Type0\" || renderingMode == 3 || containsFontFile == "
     "true",
     "The font program is not embedded", fontEmbedded},
    {pdfUA1, "7.21.4.1", 2, "Glyph",
     "Embedded fonts shall define all glyphs referenced for rendering within the conforming file. "
     "A font referenced solely in text rendering mode 3 is not rendered and is thus exempt from "
     "the requirements that impact the visual representation of the glyphs of a font. In all "
     "cases for TrueType fonts that are to be rendered, character codes shall be able to be "
     "mapped to glyphs according to ISO 32000-1:2008, 9.6.6.4 without the use of a non-standard "
     "mapping chosen by the conforming processor",
     "renderingMode == 3 || isGlyphPresent == null || isGlyphPresent == true",
     "Not all glyphs referenced for rendering are present in the embedded font program",
     glyphsPresent},
    {pdfUA1, "7.21.4.2", 1, "PDType1Font",
     "If the FontDescriptor dictionary of an embedded Type 1 font contains a CharSet string, then "
     "it shall list the character names of all glyphs present in the font program, regardless of "
     "whether a glyph in the font is referenced or used by the PDF or not",
     "containsFontFile == false || fontName.search(/[A-Z]{6}\\+/) != 0 || CharSet == null || "
     "charSetListsAllGlyphs == true",
     "A CharSet entry in the Descriptor dictionary of a Type1 font incorrectly lists glyphs "
     "present in the font program",
     charSetComplete},
    {pdfUA1, "7.21.4.2", 2, "PDCIDFont",
     "If the FontDescriptor dictionary of an embedded CID font contains a CIDSet stream, then it "
     "shall identify all CIDs which are present in the font program, regardless of whether a CID "
     "in the font is referenced or used by the PDF or not",
     "containsFontFile == false || fontName.search(/[A-Z]{6}\\+/) != 0 || containsCIDSet == false "
     "|| cidSetListsAllGlyphs == true",
     "A CIDSet entry in the Font descriptor does not correctly identify all glyphs present in the "
     "embedded font subset",
     cidSetComplete},
    {pdfUA1, "7.21.5", 1, "Glyph",
     "For every font embedded in a conforming file and used for rendering, the glyph width "
     "information in the font dictionary and in the embedded font program shall be consistent",
     "renderingMode == 3 || widthFromFontProgram == null || widthFromDictionary == null || "
     "Math.abs(widthFromFontProgram - widthFromDictionary) <= 1",
     "Glyph width %1 in the embedded font program is not consistent with the Widths entry of the "
     "font dictionary (value %2)",
     widthsConsistent},
    {pdfUA1, "7.21.6", 1, "TrueTypeFontProgram",
     "For all non-symbolic TrueType fonts used for rendering, the embedded TrueType font program "
     "shall contain one or several non-symbolic cmap entries such that all necessary glyph lookups "
     "can be carried out",
     "isSymbolic == true || (cmap30Present == true ? nrCmaps > 1 : nrCmaps > 0)",
     "The embedded font program for a non-symbolic TrueType font does not contain non-symbolic "
     "cmap entries",
     nonSymbolicCmap},
    {pdfUA1, "7.21.6", 2, "PDTrueTypeFont",
     "All non-symbolic TrueType fonts shall have either MacRomanEncoding or WinAnsiEncoding as the "
     "value for the Encoding key in the Font dictionary or as the value for the BaseEncoding key "
     "in the dictionary which is the value of the Encoding key in the Font dictionary. In "
     "addition, no non-symbolic TrueType font shall define a Differences array unless all of the "
     "glyph names in the Differences array are listed in the Adobe Glyph List and the embedded "
     "font program contains at least the Microsoft Unicode (3,1 – Platform ID=3, Encoding ID=1) "
     "encoding in the 'cmap' table",
     "isSymbolic == true || ((Encoding == \"MacRomanEncoding\" || Encoding == \"WinAnsiEncoding\") "
     "&& (containsDifferences == false || differencesAreUnicodeCompliant == true))",
     "A non-symbolic TrueType font encoding does not define a correct mapping to the Adobe Glyph "
     "List (Encoding = %1, Encoding entry contains a Differences = %2, Differences are Unicode "
     "compliant = %3)",
     nonSymbolicEncoding},
    {pdfUA1, "7.21.6", 3, "PDTrueTypeFont",
     "Symbolic TrueType fonts shall not contain an Encoding entry in the font dictionary",
     "isSymbolic == false || Encoding == null",
     "A symbolic TrueType font specifies an Encoding entry in its dictionary", symbolicEncoding},
    {pdfUA1, "7.21.6", 4, "TrueTypeFontProgram",
     "The 'cmap' table in the embedded font program for a symbolic TrueType font shall contain "
     "either exactly one encoding or it shall contain, at least, the Microsoft Symbol (3,0 - "
     "Platform ID=3, Encoding ID=0) encoding",
     "isSymbolic == false || nrCmaps == 1 || cmap30Present == true",
     "The embedded font program for a symbolic TrueType font contains %1 cmap subtables and does "
     "not contain Microsoft Symbol (3,0 – Platform ID=3, Encoding ID=0)",
     symbolicCmap},
    {pdfUA1, "7.21.7", 1, "Glyph",
     "The Font dictionary of all fonts shall define the map of all used character codes to Unicode "
     "values, either via a ToUnicode entry, or other mechanisms as defined in ISO 14289-1, 7.21.7",
     "toUnicode != null", "The glyph can not be mapped to Unicode", unicodeMapped},
    {pdfUA1, "7.21.7", 2, "Glyph",
     "The Unicode values specified in the ToUnicode CMap shall all be greater than zero (0), but "
     "not equal to either U+FEFF or U+FFFE",
     "toUnicode == null || (toUnicode.indexOf(\"\\u0000\") == -1 && toUnicode.indexOf(\"\\uFFFE\") "
     "== -1 && toUnicode.indexOf(\"\\uFEFF\") == -1)",
     "The glyph has Unicode value 0, U+FEFF or U+FFFE, which is invalid by Unicode standard",
     unicodeValues},
    {pdfUA1, "7.21.8", 1, "Glyph",
     "A PDF/UA compliant document shall not contain a reference to the .notdef glyph from any of "
     "the text showing operators, regardless of text rendering mode, in any content stream",
     "name != \".notdef\"", "The document contains a reference to the .notdef glyph", noNotdef},
};

} // namespace

RuleTable RuleTables::uaFonts() {
    return rules;
}

} // namespace pelorin::validator
