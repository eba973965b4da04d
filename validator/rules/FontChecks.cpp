#include "validator/rules/FontChecks.h"

#include "validator/CMapFile.h"
#include "validator/Decimal.h"
#include "validator/FontProgram.h"
#include "validator/GlyphNames.h"
#include "validator/PdfObjects.h"
#include "validator/Type1Program.h"
#include "validator/rules/FontDictionaryChecks.h"

#include <algorithm>
#include <array>
#include <functional>
#include <set>
#include <vector>

namespace pelorin::validator {

namespace {

using namespace FontChecks;
using namespace FontDictionaryChecks;
using namespace std::string_view_literals;

constexpr long long symbolicFlag = 1 << 2;

// Whether the font is a subset: its name starts with six capital letters and "+".
bool isSubset(QPDFObjectHandle font) {
    std::string name = PdfObjects::nameAt(font, "/BaseFont").value_or("");
    return name.size() > 7 && name[6] == '+' &&
           std::all_of(name.begin(), name.begin() + 6, [](char c) { return c >= 'A' && c <= 'Z'; });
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

// Whether the CharSet names exactly the glyphs of the program other than .notdef; nothing when
// the program's glyph names cannot be read.
std::optional<bool> listsProgramGlyphs(QPDFObjectHandle descriptor,
                                       const std::set<std::string>& listed) {
    std::optional<std::set<std::string>> glyphs = programGlyphNames(descriptor);
    if (!glyphs) {
        return std::nullopt;
    }
    glyphs->erase(".notdef");
    return listed == *glyphs;
}

// Whether the CharSet names every glyph of the program that content shows; nothing when the
// program cannot be read.
std::optional<bool> listsShownGlyphs(const FontUse& use, const std::set<std::string>& listed) {
    EmbeddedFont embedded(use.font);
    const FontProgram* program = embedded.program();
    if (!program) {
        return std::nullopt;
    }
    return std::all_of(use.codes.begin(), use.codes.end(), [&](std::uint32_t code) {
        std::optional<unsigned> glyph = embedded.glyphOf(code);
        std::optional<std::string> name =
            glyph && program->hasGlyph(*glyph) ? program->glyphName(*glyph) : std::nullopt;
        return !name || *name == ".notdef" || listed.count(*name) > 0;
    });
}

// Whether bit `cid` of a CIDSet stream is set; its high-order bit is CID 0.
bool inCidSet(const std::string& cidSet, std::uint32_t cid) {
    std::size_t byte = cid / 8;
    return byte < cidSet.size() &&
           (static_cast<unsigned char>(cidSet[byte]) & (0x80u >> (cid % 8))) != 0;
}

// PDF/A-1 (ISO 19005-1) states some font requirements differently from the later parts and
// PDF/UA: it requires the CharSet of a Type 1 subset and the CIDSet of a CIDFont subset, and a
// CharSet names at least the glyphs the content shows (later: exactly the glyphs of the
// program).
bool isPdfA1(const Flavour& flavour) {
    return flavour.pdfaPart() == 1;
}

bool isType1(QPDFObjectHandle font) {
    std::string subtype = subtypeOf(font);
    return subtype == "Type1" || subtype == "MMType1";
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

using CmapEncodings = std::vector<std::pair<int, int>>;

bool hasCmap(const CmapEncodings& encodings, int platform, int encoding) {
    return std::find(encodings.begin(), encodings.end(), std::pair{platform, encoding}) !=
           encodings.end();
}

// The cmap subtables of the embedded TrueType program (/FontFile2) of a font; none when the
// program cannot be read, nothing when the font has no such program.
std::optional<CmapEncodings> cmapsOf(QPDFObjectHandle font) {
    std::optional<std::string> data =
        PdfObjects::streamData(PdfObjects::get(EmbeddedFont::descriptorOf(font), "/FontFile2"));
    if (!data) {
        return std::nullopt;
    }
    std::optional<FontProgram> program = FontProgram::read(std::move(*data));
    return program ? program->cmapEncodings() : CmapEncodings{};
}

// What keeps the encoding of a non-symbolic TrueType font from mapping its codes to Unicode:
// an Encoding other than MacRomanEncoding or WinAnsiEncoding, or Differences, which PDF/A-1
// forbids and the later parts allow with glyph names of the Adobe Glyph List only, looked up
// in the Microsoft Unicode (3,1) cmap subtable of the embedded program.
std::string encodingProblem(QPDFObjectHandle font, bool differencesAllowed) {
    QPDFObjectHandle encoding = PdfObjects::get(font, "/Encoding");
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
    if (!differences.isArray()) {
        return "";
    }
    if (!differencesAllowed) {
        return "its Encoding has Differences";
    }
    for (QPDFObjectHandle& item : differences.getArrayAsVector()) {
        std::optional<std::string> glyph = PdfObjects::name(item);
        if (glyph && !isKnownGlyphName(*glyph)) {
            return "its Differences name the glyph " + *glyph +
                   ", which is not in the Adobe Glyph List";
        }
    }
    return hasCmap(cmapsOf(font).value_or(CmapEncodings{}), 3, 1)
               ? ""
               : "its Differences need a Microsoft Unicode (3,1) cmap subtable in its program";
}

// The cmap subtables of the embedded program of a TrueType font used visibly, for fonts whose
// symbolic flag is `symbolic`; an unreadable program has none.
void forEachTrueTypeCmap(const CheckedDocument& document, bool symbolic,
                         const std::function<void(const FontUse&, const CmapEncodings&)>& visit) {
    forEachFont(document, [&](const FontUse& use, QPDFObjectHandle font) {
        if (!isTrueType(font) || isSymbolic(font) != symbolic || !use.visible) {
            return;
        }
        if (std::optional<CmapEncodings> encodings = cmapsOf(font)) {
            visit(use, *encodings);
        }
    });
}

// The cmap subtables an embedded TrueType program needs, by the edition of PDF the flavour
// builds on. A non-symbolic program has one for its lookups: under ISO 32000-1 (PDF/UA-1,
// PDF/A-2 and -3) one other than (3,0); under ISO 32000-2 (PDF/UA-2, PDF/A-4) Microsoft
// Unicode (3,1) or Macintosh Roman (1,0). A symbolic program has Microsoft Symbol (3,0); under
// ISO 32000-1 a single cmap also serves, under ISO 32000-2 Macintosh Roman (1,0).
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

const CmapRequirement& cmapRequirement(const Flavour& flavour) {
    bool pdf2 = flavour.pdfuaPart() == 2 || flavour.pdfaPart() == 4;
    return cmapRequirements[pdf2 ? 1 : 0];
}

// The Adobe character collections whose CIDs map to Unicode through the predefined CMaps.
bool isAdobeCollection(QPDFObjectHandle font) {
    QPDFObjectHandle info = PdfObjects::get(EmbeddedFont::descendant(font), "/CIDSystemInfo");
    std::optional<std::string> ordering = PdfObjects::textAt(info, "/Ordering");
    return PdfObjects::textAt(info, "/Registry") == "Adobe" &&
           (ordering == "GB1" || ordering == "CNS1" || ordering == "Japan1" ||
            ordering == "Korea1");
}

// The glyph name the encoding of a simple font gives a code, when the font names glyphs by its
// encoding: from /Differences, or from the built-in encoding of an embedded Type 1 or CFF
// program when the font names no base encoding.
std::optional<std::string> glyphNameOf(QPDFObjectHandle font, const EmbeddedFont& embedded,
                                       std::uint32_t code) {
    if (std::optional<std::string> name = embedded.differenceOf(code)) {
        return name;
    }
    const FontProgram* program = embedded.program();
    std::optional<unsigned> glyph =
        program && isType1(font) && !embedded.baseEncoding()
            ? program->glyphOfCode(FontProgram::builtInEncoding.first,
                                   FontProgram::builtInEncoding.second, code)
            : std::nullopt;
    return glyph ? program->glyphName(*glyph) : std::nullopt;
}

// Whether a code of the font maps to Unicode without a ToUnicode map (ISO 19005-2, 6.2.11.7.2):
// a glyph name of the Adobe Glyph List, through /Differences or the built-in encoding of a
// Type 1 program; a code of a predefined Latin encoding (MacRomanEncoding, MacExpertEncoding,
// WinAnsiEncoding, or StandardEncoding, which a non-symbolic font without an encoding uses); a
// glyph of the Symbol or ZapfDingbats font; or a CID of an Adobe character collection. PDF/A-1
// admits glyph names only those of the standard Latin and Symbol sets in a Type 1 font, and
// StandardEncoding and the ZapfDingbats glyphs not at all (ISO 19005-1, 6.3.8). ISO 19005-1
// also lists the Identity-H and Identity-V CMaps among its exemptions, but an Identity CMap maps
// codes to CIDs only, never to Unicode, so the text of a font outside the Adobe collections
// cannot be extracted without a ToUnicode map: its codes fail here as the public PDF/A-1 rule
// set (a Unicode value for every glyph) and its test files have it.
bool mapsWithoutToUnicode(QPDFObjectHandle font, const EmbeddedFont& embedded, std::uint32_t code,
                          const Flavour& flavour) {
    std::string subtype = subtypeOf(font);
    if (subtype == "Type0") {
        return isAdobeCollection(font);
    }
    std::optional<std::string> glyph = glyphNameOf(font, embedded, code);
    std::optional<std::string> base = embedded.baseEncoding();
    const bool predefinedBase = base && (isLatinEncoding(base) || base == "MacExpertEncoding");
    if (glyph && isPdfA1(flavour)) {
        // ISO 19005-1 exempts a named glyph only in a Type 1 font and only with a name of the
        // standard Latin or Symbol set; other names need a predefined base encoding.
        return (isType1(font) && isStandardLatinOrSymbolName(*glyph)) || predefinedBase;
    }
    if (glyph) {
        return isKnownGlyphName(*glyph);
    }
    if (base) {
        return predefinedBase;
    }
    // Without a base encoding, a Type 3 font and an embedded Type 1 program whose built-in
    // encoding names no glyph for the code map nothing; other non-symbolic fonts use
    // StandardEncoding. ISO 19005-1 exempts none but a Type 1 font there, whose names are then
    // those of the standard Latin set or, for the Symbol font, of the Symbol set.
    if (subtype == "Type3" || (embedded.program() && subtype != "TrueType")) {
        return false;
    }
    std::string name = PdfObjects::nameAt(font, "/BaseFont").value_or("");
    if (isPdfA1(flavour)) {
        return isType1(font) && (!isSymbolic(font) || name == "Symbol");
    }
    return !isSymbolic(font) || name == "Symbol" || name == "ZapfDingbats";
}

// Calls `visit` with the value the ToUnicode map of each font gives every code of the set
// `codes` of its use, for the codes the map has.
void forEachToUnicodeValue(
    const CheckedDocument& document, std::set<std::uint32_t> FontUse::*codes,
    const std::function<void(const FontUse&, const std::u16string&)>& visit) {
    forEachFont(document, [&](const FontUse& use, QPDFObjectHandle font) {
        std::optional<std::string> data =
            PdfObjects::streamData(PdfObjects::get(font, "/ToUnicode"));
        if (!data) {
            return;
        }
        CMapFile map(*data);
        for (std::uint32_t code : use.*codes) {
            if (std::optional<std::u16string> value = map.unicodeOf(code)) {
                visit(use, *value);
            }
        }
    });
}

} // namespace

// A glyph is present when the code's mapping reaches a glyph of the program; a program that
// cannot be read has none. A CID mapped to glyph 0 selects .notdef, as a code of a simple font
// that reaches no glyph does: the font defines no glyph for it. So do bytes that match no
// codespace range of the CMap, which select CID 0.
void FontChecks::glyphsPresent(const CheckedDocument& document, const Flavour&,
                               RuleOutcome& outcome) {
    forEachRenderedCode(
        document, [&](const FontUse& use, const EmbeddedFont& font, std::uint32_t code) {
            std::optional<unsigned> glyph = font.glyphOf(code);
            const bool notdef = glyph == 0u && subtypeOf(use.font) == "Type0";
            outcome.check(font.program() && (!glyph || font.program()->hasGlyph(*glyph)) && !notdef,
                          use.context);
        });
    forEachFont(document, [&](const FontUse& use, QPDFObjectHandle font) {
        if (use.unmatchedCodes && use.visible && EmbeddedFont::programStream(font).isStream()) {
            outcome.fail(use.context);
        }
    });
}

void FontChecks::charSetComplete(const CheckedDocument& document, const Flavour& flavour,
                                 RuleOutcome& outcome) {
    forEachFont(document, [&](const FontUse& use, QPDFObjectHandle font) {
        if (!isType1(font) || !isSubset(font)) {
            return;
        }
        QPDFObjectHandle descriptor = EmbeddedFont::descriptorOf(font);
        QPDFObjectHandle charSet = PdfObjects::get(descriptor, "/CharSet");
        if (!charSet.isString()) {
            if (isPdfA1(flavour)) {
                outcome.fail(use.context);
            }
            return;
        }
        std::set<std::string> listed = charSetNames(charSet.getStringValue());
        listed.erase(".notdef");
        std::optional<bool> complete = isPdfA1(flavour) ? listsShownGlyphs(use, listed)
                                                        : listsProgramGlyphs(descriptor, listed);
        if (complete) {
            outcome.check(*complete, use.context);
        }
    });
}

void FontChecks::cidSetComplete(const CheckedDocument& document, const Flavour& flavour,
                                RuleOutcome& outcome) {
    forEachFont(document, [&](const FontUse& use, QPDFObjectHandle font) {
        if (subtypeOf(font) != "Type0" || !isSubset(EmbeddedFont::descendant(font))) {
            return;
        }
        std::optional<std::string> cidSet =
            PdfObjects::streamData(PdfObjects::get(EmbeddedFont::descriptorOf(font), "/CIDSet"));
        if (!cidSet) {
            if (isPdfA1(flavour)) {
                outcome.fail(use.context);
            }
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

void FontChecks::nonSymbolicEncoding(const CheckedDocument& document, const Flavour& flavour,
                                     RuleOutcome& outcome) {
    forEachFont(document, [&](const FontUse& use, QPDFObjectHandle font) {
        if (!isTrueType(font) || isSymbolic(font)) {
            return;
        }
        QPDFObjectHandle encoding = PdfObjects::get(font, "/Encoding");
        std::string problem = encodingProblem(font, flavour.pdfaPart() != 1);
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

void FontChecks::symbolicEncoding(const CheckedDocument& document, const Flavour&,
                                  RuleOutcome& outcome) {
    forEachFont(document, [&](const FontUse& use, QPDFObjectHandle font) {
        if (isTrueType(font) && isSymbolic(font)) {
            outcome.check(!PdfObjects::has(font, "/Encoding"), use.context);
        }
    });
}

void FontChecks::nonSymbolicCmap(const CheckedDocument& document, const Flavour& flavour,
                                 RuleOutcome& outcome) {
    const CmapRequirement& requirement = cmapRequirement(flavour);
    forEachTrueTypeCmap(document, false, [&](const FontUse& use, const CmapEncodings& encodings) {
        outcome.check(requirement.nonSymbolic(encodings), use.context);
    });
}

void FontChecks::symbolicCmap(const CheckedDocument& document, const Flavour& flavour,
                              RuleOutcome& outcome) {
    const CmapRequirement& requirement = cmapRequirement(flavour);
    forEachTrueTypeCmap(document, true, [&](const FontUse& use, const CmapEncodings& encodings) {
        outcome.check(requirement.symbolic(encodings), use.context,
                      {decimal(static_cast<long long>(encodings.size()))});
    });
}

void FontChecks::symbolicSingleCmap(const CheckedDocument& document, const Flavour&,
                                    RuleOutcome& outcome) {
    forEachTrueTypeCmap(document, true, [&](const FontUse& use, const CmapEncodings& encodings) {
        outcome.check(encodings.size() == 1, use.context,
                      {decimal(static_cast<long long>(encodings.size()))});
    });
}

void FontChecks::unicodeMapped(const CheckedDocument& document, const Flavour& flavour,
                               RuleOutcome& outcome) {
    forEachFont(document, [&](const FontUse& use, QPDFObjectHandle font) {
        std::optional<std::string> data =
            PdfObjects::streamData(PdfObjects::get(font, "/ToUnicode"));
        std::optional<CMapFile> map = data ? std::optional<CMapFile>(*data) : std::nullopt;
        // The program is read only for a code the ToUnicode map leaves out.
        std::optional<EmbeddedFont> embedded;
        for (std::uint32_t code : use.codes) {
            if (map && map->unicodeOf(code)) {
                outcome.pass();
                continue;
            }
            if (!embedded) {
                embedded.emplace(font);
            }
            outcome.check(mapsWithoutToUnicode(font, *embedded, code, flavour), use.context);
        }
    });
}

void FontChecks::unicodeValues(const CheckedDocument& document, const Flavour&,
                               RuleOutcome& outcome) {
    forEachToUnicodeValue(
        document, &FontUse::codes, [&](const FontUse& use, const std::u16string& value) {
            outcome.check(value.find_first_of(u"\uFEFF\uFFFE\0"sv) == std::u16string::npos,
                          use.context);
        });
}

void FontChecks::noPrivateUse(const CheckedDocument& document,
                              std::set<std::uint32_t> FontUse::*codes, RuleOutcome& outcome) {
    forEachToUnicodeValue(document, codes, [&](const FontUse& use, const std::u16string& value) {
        outcome.check(!CMapFile::hasPrivateUse(value), use.context);
    });
}

} // namespace pelorin::validator
