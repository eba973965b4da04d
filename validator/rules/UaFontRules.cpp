// ISO 14289-1, clause 7.21: fonts used by content shall be embedded, encoded and mapped to
// Unicode so that their text can be read. Only fonts that content shows text with are checked.

#include "validator/CMapFile.h"
#include "validator/GlyphNames.h"
#include "validator/Type1Program.h"
#include "validator/rules/RuleSupport.h"
#include "validator/rules/RuleTables.h"

#include <array>
#include <sstream>

namespace pelorin::validator {

namespace {

using namespace RuleSupport;

constexpr long long symbolicFlag = 1 << 2;

// The CMaps predefined by ISO 32000-1 (Table 118), which need not be embedded.
constexpr std::array<std::string_view, 62> predefinedCMaps = {"GB-EUC-H",
                                                              "GB-EUC-V",
                                                              "GBpc-EUC-H",
                                                              "GBpc-EUC-V",
                                                              "GBK-EUC-H",
                                                              "GBK-EUC-V",
                                                              "GBKp-EUC-H",
                                                              "GBKp-EUC-V",
                                                              "GBK2K-H",
                                                              "GBK2K-V",
                                                              "UniGB-UCS2-H",
                                                              "UniGB-UCS2-V",
                                                              "UniGB-UTF16-H",
                                                              "UniGB-UTF16-V",
                                                              "B5pc-H",
                                                              "B5pc-V",
                                                              "HKscs-B5-H",
                                                              "HKscs-B5-V",
                                                              "ETen-B5-H",
                                                              "ETen-B5-V",
                                                              "ETenms-B5-H",
                                                              "ETenms-B5-V",
                                                              "CNS-EUC-H",
                                                              "CNS-EUC-V",
                                                              "UniCNS-UCS2-H",
                                                              "UniCNS-UCS2-V",
                                                              "UniCNS-UTF16-H",
                                                              "UniCNS-UTF16-V",
                                                              "83pv-RKSJ-H",
                                                              "90ms-RKSJ-H",
                                                              "90ms-RKSJ-V",
                                                              "90msp-RKSJ-H",
                                                              "90msp-RKSJ-V",
                                                              "90pv-RKSJ-H",
                                                              "Add-RKSJ-H",
                                                              "Add-RKSJ-V",
                                                              "EUC-H",
                                                              "EUC-V",
                                                              "Ext-RKSJ-H",
                                                              "Ext-RKSJ-V",
                                                              "H",
                                                              "V",
                                                              "UniJIS-UCS2-H",
                                                              "UniJIS-UCS2-V",
                                                              "UniJIS-UCS2-HW-H",
                                                              "UniJIS-UCS2-HW-V",
                                                              "UniJIS-UTF16-H",
                                                              "UniJIS-UTF16-V",
                                                              "KSC-EUC-H",
                                                              "KSC-EUC-V",
                                                              "KSCms-UHC-H",
                                                              "KSCms-UHC-V",
                                                              "KSCms-UHC-HW-H",
                                                              "KSCms-UHC-HW-V",
                                                              "KSCpc-EUC-H",
                                                              "UniKS-UCS2-H",
                                                              "UniKS-UCS2-V",
                                                              "UniKS-UTF16-H",
                                                              "UniKS-UTF16-V",
                                                              "Identity-H",
                                                              "Identity-V",
                                                              "UniJIS2004-UTF16-H"};

bool isPredefinedCMap(const std::string& name) {
    return std::find(predefinedCMaps.begin(), predefinedCMaps.end(), name) != predefinedCMaps.end();
}

std::string subtypeOf(QPDFObjectHandle font) {
    return PdfObjects::nameAt(font, "/Subtype").value_or("");
}

// The descendant CIDFont of a Type 0 font, else the font itself.
QPDFObjectHandle descendant(QPDFObjectHandle font) {
    QPDFObjectHandle descendants = PdfObjects::get(font, "/DescendantFonts");
    if (descendants.isArray() && descendants.getArrayNItems() > 0) {
        return descendants.getArrayItem(0);
    }
    return font;
}

QPDFObjectHandle descriptorOf(QPDFObjectHandle font) {
    return PdfObjects::get(descendant(font), "/FontDescriptor");
}

QPDFObjectHandle embeddedProgram(QPDFObjectHandle font) {
    QPDFObjectHandle descriptor = descriptorOf(font);
    for (std::string_view key : {"/FontFile", "/FontFile2", "/FontFile3"}) {
        QPDFObjectHandle program = PdfObjects::get(descriptor, key);
        if (program.isStream()) {
            return program;
        }
    }
    return QPDFObjectHandle::newNull();
}

std::string fontName(QPDFObjectHandle font) {
    return PdfObjects::nameAt(font, "/BaseFont").value_or("without a name");
}

void forEachFont(const CheckedDocument& document,
                 const std::function<void(const FontUse&, QPDFObjectHandle)>& visit) {
    for (const auto& [id, use] : document.content().fonts) {
        visit(use, use.font);
    }
}

// The embedded CMap stream of a Type 0 font.
QPDFObjectHandle embeddedCMap(QPDFObjectHandle font) {
    if (subtypeOf(font) != "Type0") {
        return QPDFObjectHandle::newNull();
    }
    QPDFObjectHandle encoding = PdfObjects::get(font, "/Encoding");
    return encoding.isStream() ? encoding : QPDFObjectHandle::newNull();
}

void cidSystemInfo(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    forEachFont(document, [&](const FontUse& use, QPDFObjectHandle font) {
        QPDFObjectHandle cmap = embeddedCMap(font);
        if (cmap.isNull()) {
            return;
        }
        QPDFObjectHandle cmapInfo = PdfObjects::get(cmap, "/CIDSystemInfo");
        QPDFObjectHandle fontInfo = PdfObjects::get(descendant(font), "/CIDSystemInfo");
        bool consistent = PdfObjects::textAt(cmapInfo, "/Registry") ==
                              PdfObjects::textAt(fontInfo, "/Registry") &&
                          PdfObjects::textAt(cmapInfo, "/Ordering") ==
                              PdfObjects::textAt(fontInfo, "/Ordering") &&
                          PdfObjects::integerAt(fontInfo, "/Supplement").value_or(0) >=
                              PdfObjects::integerAt(cmapInfo, "/Supplement").value_or(0);
        outcome.check(!cmapInfo.isDictionary() || consistent, use.context,
                      "The CIDSystemInfo of the font " + fontName(font) +
                          " does not match that of its CMap");
    });
}

void cidToGidMap(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    forEachFont(document, [&](const FontUse& use, QPDFObjectHandle font) {
        QPDFObjectHandle cidFont = descendant(font);
        if (subtypeOf(font) != "Type0" || subtypeOf(cidFont) != "CIDFontType2" ||
            embeddedProgram(font).isNull()) {
            return;
        }
        QPDFObjectHandle map = PdfObjects::get(cidFont, "/CIDToGIDMap");
        outcome.check(map.isStream() || PdfObjects::name(map) == "Identity", use.context,
                      "The embedded CIDFontType2 font " + fontName(font) + " has no CIDToGIDMap");
    });
}

void cmapEmbedded(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    forEachFont(document, [&](const FontUse& use, QPDFObjectHandle font) {
        if (subtypeOf(font) != "Type0") {
            return;
        }
        QPDFObjectHandle encoding = PdfObjects::get(font, "/Encoding");
        std::optional<std::string> name = PdfObjects::name(encoding);
        outcome.check(encoding.isStream() || (name && isPredefinedCMap(*name)), use.context,
                      "The CMap " + name.value_or("of the font") +
                          " is neither predefined nor embedded");
    });
}

void cmapWritingMode(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    forEachFont(document, [&](const FontUse& use, QPDFObjectHandle font) {
        QPDFObjectHandle cmap = embeddedCMap(font);
        std::optional<std::string> data = PdfObjects::streamData(cmap);
        if (!data) {
            return;
        }
        long long dictionary = PdfObjects::integerAt(cmap, "/WMode").value_or(0);
        long long program = CMapFile(*data).writingMode().value_or(0);
        outcome.check(dictionary == program, use.context,
                      "The WMode of the embedded CMap dictionary differs from its CMap program");
    });
}

void cmapReferences(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    forEachFont(document, [&](const FontUse& use, QPDFObjectHandle font) {
        QPDFObjectHandle cmap = embeddedCMap(font);
        if (cmap.isNull()) {
            return;
        }
        QPDFObjectHandle base = PdfObjects::get(cmap, "/UseCMap");
        std::optional<std::string> baseName = PdfObjects::name(base);
        if (!baseName && !base.isStream()) {
            std::optional<std::string> data = PdfObjects::streamData(cmap);
            baseName = data ? CMapFile(*data).baseCMap() : std::nullopt;
        }
        outcome.check(!baseName || isPredefinedCMap(*baseName), use.context,
                      "The embedded CMap uses the CMap " + baseName.value_or("") +
                          ", which is not predefined");
    });
}

void fontEmbedded(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    forEachFont(document, [&](const FontUse& use, QPDFObjectHandle font) {
        if (subtypeOf(font) == "Type3" || !use.visible) {
            return;
        }
        outcome.check(!embeddedProgram(font).isNull(), use.context,
                      "The font program of " + fontName(font) + " is not embedded");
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

void charSetComplete(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    forEachFont(document, [&](const FontUse& use, QPDFObjectHandle font) {
        QPDFObjectHandle descriptor = descriptorOf(font);
        QPDFObjectHandle charSet = PdfObjects::get(descriptor, "/CharSet");
        std::optional<std::string> program =
            PdfObjects::streamData(PdfObjects::get(descriptor, "/FontFile"));
        if (!charSet.isString() || !program) {
            return;
        }
        std::optional<std::set<std::string>> glyphs = type1GlyphNames(*program);
        if (!glyphs) {
            return;
        }
        glyphs->erase(".notdef");
        std::set<std::string> listed = charSetNames(charSet.getStringValue());
        listed.erase(".notdef");
        outcome.check(listed == *glyphs, use.context,
                      "The CharSet of " + fontName(font) +
                          " does not list exactly the glyphs of the embedded font program");
    });
}

bool isTrueType(QPDFObjectHandle font) {
    return subtypeOf(font) == "TrueType";
}

bool isSymbolic(QPDFObjectHandle font) {
    return (PdfObjects::integerAt(descriptorOf(font), "/Flags").value_or(0) & symbolicFlag) != 0;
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
        outcome.check(problem.empty(), use.context,
                      "The non-symbolic TrueType font " + fontName(font) +
                          " is not encoded "
                          "properly: " +
                          problem);
    });
}

void symbolicEncoding(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    forEachFont(document, [&](const FontUse& use, QPDFObjectHandle font) {
        if (isTrueType(font) && isSymbolic(font)) {
            outcome.check(!PdfObjects::has(font, "/Encoding"), use.context,
                          "The symbolic TrueType font " + fontName(font) +
                              " has an Encoding entry");
        }
    });
}

// Fonts whose text maps to Unicode without a ToUnicode map (ISO 14289-1, 7.21.7): simple
// fonts with a standard encoding and known glyph names, and Type 0 fonts of the Adobe
// character collections with a predefined CMap.
bool mapsWithoutToUnicode(QPDFObjectHandle font) {
    std::string subtype = subtypeOf(font);
    if (subtype == "Type0") {
        QPDFObjectHandle info = PdfObjects::get(descendant(font), "/CIDSystemInfo");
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
    std::string name = fontName(font);
    return subtype == "Type1" && (name == "Symbol" || name == "ZapfDingbats");
}

void unicodeMapped(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    forEachFont(document, [&](const FontUse& use, QPDFObjectHandle font) {
        bool mapped = PdfObjects::has(font, "/ToUnicode") || mapsWithoutToUnicode(font);
        outcome.check(mapped, use.context,
                      "The font " + fontName(font) +
                          " has no ToUnicode map and its text does "
                          "not map to Unicode otherwise");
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
            outcome.check(!forbidden, use.context,
                          "The ToUnicode map of " + fontName(font) +
                              " maps a used character code to U+0000, U+FEFF or U+FFFE");
        }
    });
}

void noNotdef(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    forEachFont(document, [&](const FontUse& use, QPDFObjectHandle font) {
        QPDFObjectHandle differences =
            PdfObjects::get(PdfObjects::get(font, "/Encoding"), "/Differences");
        if (!differences.isArray()) {
            return;
        }
        std::set<std::uint32_t> notdef;
        long long code = 0;
        for (QPDFObjectHandle& item : differences.getArrayAsVector()) {
            if (item.isInteger()) {
                code = item.getIntValue();
            } else if (item.isName()) {
                if (item.getName() == "/.notdef" && code >= 0 && code < 256) {
                    notdef.insert(static_cast<std::uint32_t>(code));
                }
                ++code;
            }
        }
        for (std::uint32_t used : use.codes) {
            outcome.check(notdef.count(used) == 0, use.context,
                          "Text shows the .notdef glyph of " + fontName(font));
        }
    });
}

constexpr Rule rules[] = {
    {pdfUA1, "7.21.3.1", 1, "PDType0Font",
     "The Registry and Ordering of the CIDSystemInfo of a CIDFont and of its CMap shall be "
     "identical, and the CIDFont's Supplement at least that of the CMap",
     "an embedded CMap's CIDSystemInfo matches the CIDFont's", cidSystemInfo},
    {pdfUA1, "7.21.3.2", 1, "PDCIDFont",
     "An embedded Type 2 CIDFont shall contain a CIDToGIDMap entry",
     "an embedded CIDFontType2 has CIDToGIDMap Identity or a stream", cidToGidMap},
    {pdfUA1, "7.21.3.3", 1, "PDCMap",
     "All CMaps used within a PDF/UA file, except those listed in ISO 32000-1 Table 118, shall "
     "be embedded",
     "the Encoding of a Type 0 font is a predefined CMap name or a stream", cmapEmbedded},
    {pdfUA1, "7.21.3.3", 2, "PDCMap",
     "The WMode entry of an embedded CMap dictionary shall equal the WMode of the CMap program",
     "WMode of the CMap dictionary equals /WMode of its data (0 when absent)", cmapWritingMode},
    {pdfUA1, "7.21.3.3", 3, "PDCMap",
     "An embedded CMap shall not reference any other CMap except those listed in ISO 32000-1 "
     "Table 118",
     "UseCMap or usecmap names a predefined CMap", cmapReferences},
    {pdfUA1, "7.21.4.1", 1, "PDFont",
     "The font programs for all fonts used for rendering within a conforming file shall be "
     "embedded",
     "a font used with a rendering mode other than 3 has FontFile, FontFile2 or FontFile3",
     fontEmbedded},
    {pdfUA1, "7.21.4.2", 1, "PDType1Font",
     "If the FontDescriptor of an embedded Type 1 font contains a CharSet string, it shall "
     "list the character names of all glyphs present in the font program",
     "CharSet lists exactly the glyphs of /CharStrings (besides .notdef)", charSetComplete},
    {pdfUA1, "7.21.6", 2, "PDTrueTypeFont",
     "Non-symbolic TrueType fonts shall have an Encoding of MacRomanEncoding or "
     "WinAnsiEncoding, or a BaseEncoding of one of them with Differences that name glyphs of "
     "the Adobe Glyph List",
     "the Encoding of a non-symbolic TrueType font is as described", nonSymbolicEncoding},
    {pdfUA1, "7.21.6", 3, "PDTrueTypeFont",
     "Symbolic TrueType fonts shall not contain an Encoding entry in the font dictionary",
     "a symbolic TrueType font has no Encoding", symbolicEncoding},
    {pdfUA1, "7.21.7", 1, "PDFont",
     "The font dictionary shall include a ToUnicode entry unless its text maps to Unicode "
     "through a standard encoding or a predefined CMap of an Adobe character collection",
     "a used font has ToUnicode or is one of the exceptions", unicodeMapped},
    {pdfUA1, "7.21.7", 2, "PDFont",
     "The Unicode values of a ToUnicode map shall not be U+0000, U+FEFF or U+FFFE",
     "no character code shown maps to U+0000, U+FEFF or U+FFFE", unicodeValues},
    {pdfUA1, "7.21.8", 1, "PDFont",
     "A PDF/UA file shall not contain a reference to the .notdef "
     "glyph from any of the text showing operators",
     "no character code shown is encoded as .notdef", noNotdef},
};

} // namespace

RuleTable RuleTables::uaFonts() {
    return rules;
}

} // namespace pelorin::validator
