// ISO 19005 font dictionaries: the entries ISO 32000 requires of font and CIDFont dictionaries,
// the CIDSystemInfo, CIDToGIDMap and CMaps of composite fonts, widths that agree with the
// embedded programs, and no .notdef references (ISO 19005-1, 6.3.2, 6.3.3 and 6.3.6;
// ISO 19005-2 and -3, 6.2.11.2, 6.2.11.3, 6.2.11.5 and 6.2.11.8; ISO 19005-4, 6.2.10.2,
// 6.2.10.3, 6.2.10.5 and 6.2.10.9), and no private use characters in ActualText (ISO 19005-4,
// 6.2.10.8).

#include "validator/Decimal.h"
#include "validator/EmbeddedFont.h"
#include "validator/PdfObjects.h"
#include "validator/rules/FontDictionaryChecks.h"
#include "validator/rules/PdfaRuleSet.h"
#include "validator/rules/RuleTables.h"

#include <algorithm>
#include <array>

namespace pelorin::validator {

namespace {

using namespace FontDictionaryChecks;

// Calls `visit` for every font dictionary that content uses, and for the descendant CIDFont of
// each Type 0 font among them, with its report context.
void forEachFontDictionary(const CheckedDocument& document,
                           const std::function<void(QPDFObjectHandle, const std::string&)>& visit) {
    forEachFont(document, [&](const FontUse& use, QPDFObjectHandle font) {
        visit(font, use.context);
        QPDFObjectHandle descendants = PdfObjects::get(font, "/DescendantFonts");
        if (subtypeOf(font) == "Type0" && descendants.isArray() &&
            descendants.getArrayNItems() > 0) {
            QPDFObjectHandle cidFont = descendants.getArrayItem(0);
            visit(cidFont,
                  use.context + "/descendantFonts[0]" + PdfObjects::label(cidFont, "PDCIDFont"));
        }
    });
}

std::string nameOrNull(QPDFObjectHandle object, std::string_view key) {
    return PdfObjects::nameAt(object, key).value_or("null");
}

void fontType(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    forEachFontDictionary(document, [&](QPDFObjectHandle font, const std::string& context) {
        outcome.check(PdfObjects::nameAt(font, "/Type") == "Font", context,
                      {nameOrNull(font, "/Type")});
    });
}

// The font types of ISO 32000-1, 9.5, Table 110.
constexpr std::array<std::string_view, 7> fontSubtypes = {
    "Type1", "MMType1", "TrueType", "Type3", "Type0", "CIDFontType0", "CIDFontType2"};

void fontSubtype(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    forEachFontDictionary(document, [&](QPDFObjectHandle font, const std::string& context) {
        std::string subtype = subtypeOf(font);
        outcome.check(std::find(fontSubtypes.begin(), fontSubtypes.end(), subtype) !=
                          fontSubtypes.end(),
                      context, {nameOrNull(font, "/Subtype")});
    });
}

// Every font but a Type 3 font names its PostScript name in /BaseFont.
void baseFont(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    forEachFontDictionary(document, [&](QPDFObjectHandle font, const std::string& context) {
        if (subtypeOf(font) != "Type3") {
            outcome.check(PdfObjects::nameAt(font, "/BaseFont").has_value(), context);
        }
    });
}

// The standard 14 fonts of ISO 32000-1, 9.6.2.2, which a reader supplies itself.
constexpr std::array<std::string_view, 14> standardFonts = {
    "Times-Roman", "Times-Bold",     "Times-Italic",      "Times-BoldItalic",
    "Helvetica",   "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique",
    "Courier",     "Courier-Bold",   "Courier-Oblique",   "Courier-BoldOblique",
    "Symbol",      "ZapfDingbats"};

// A Type 1 font that names a standard 14 font and embeds no program of its own may leave out
// FirstChar, LastChar and Widths (ISO 32000-1, 9.6.2.1, Table 111).
bool isStandardFont(QPDFObjectHandle font) {
    std::string name = PdfObjects::nameAt(font, "/BaseFont").value_or("");
    return subtypeOf(font) == "Type1" &&
           std::find(standardFonts.begin(), standardFonts.end(), name) != standardFonts.end() &&
           EmbeddedFont::programStream(font).isNull();
}

// Calls `visit` for every simple font (Type 1, TrueType, Type 3) that content uses and that is
// not a standard 14 font.
void forEachSimpleFont(const CheckedDocument& document,
                       const std::function<void(const FontUse&, QPDFObjectHandle)>& visit) {
    forEachFont(document, [&](const FontUse& use, QPDFObjectHandle font) {
        std::string subtype = subtypeOf(font);
        bool simple = subtype == "Type1" || subtype == "MMType1" || subtype == "TrueType" ||
                      subtype == "Type3";
        if (simple && !isStandardFont(font)) {
            visit(use, font);
        }
    });
}

// A simple font's `key` is an integer.
void simpleFontInteger(const CheckedDocument& document, std::string_view key,
                       RuleOutcome& outcome) {
    forEachSimpleFont(document, [&](const FontUse& use, QPDFObjectHandle font) {
        outcome.check(PdfObjects::integerAt(font, key).has_value(), use.context);
    });
}

void firstChar(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    simpleFontInteger(document, "/FirstChar", outcome);
}

void lastChar(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    simpleFontInteger(document, "/LastChar", outcome);
}

// /Widths holds LastChar - FirstChar + 1 widths; without both limits no size is right.
void widthsSize(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    forEachSimpleFont(document, [&](const FontUse& use, QPDFObjectHandle font) {
        QPDFObjectHandle widths = PdfObjects::get(font, "/Widths");
        std::optional<long long> first = PdfObjects::integerAt(font, "/FirstChar");
        std::optional<long long> last = PdfObjects::integerAt(font, "/LastChar");
        std::optional<long long> expected =
            first && last ? std::optional<long long>(*last - *first + 1) : std::nullopt;
        std::optional<long long> size =
            widths.isArray() ? std::optional<long long>(widths.getArrayNItems()) : std::nullopt;
        outcome.check(size && size == expected, use.context,
                      {size ? decimal(*size) : "null", expected ? decimal(*expected) : "null"});
    });
}

// The /Subtype of an embedded font program, when it has one, is a format of the part's PDF
// version: PDF 1.4 knows the CFF formats, later versions OpenType too.
void fontFileSubtype(const CheckedDocument& document, const Flavour& flavour,
                     RuleOutcome& outcome) {
    forEachFont(document, [&](const FontUse& use, QPDFObjectHandle font) {
        std::optional<std::string> subtype =
            PdfObjects::nameAt(EmbeddedFont::programStream(font), "/Subtype");
        if (!subtype) {
            return;
        }
        bool known = subtype == "Type1C" || subtype == "CIDFontType0C" ||
                     (subtype == "OpenType" && flavour.pdfaPart() > 1);
        outcome.check(known, use.context, {*subtype});
    });
}

// PDF/A-4 states the requirement of PDF/UA-2 on ActualText in the same words.
void actualTextWithoutPrivateUse(const CheckedDocument& document, const Flavour& flavour,
                                 RuleOutcome& outcome) {
    RuleTables::sameAsUa2("8.4.3", 2).check(document, flavour, outcome);
}

constexpr PdfaCheck pdfaFontDictionaryChecks[] = {
    {"1", "6.3.2", 1, fontType},
    {"23", "6.2.11.2", 1, fontType},
    {"4", "6.2.10.2", 1, fontType},
    {"1", "6.3.2", 2, fontSubtype},
    {"23", "6.2.11.2", 2, fontSubtype},
    {"4", "6.2.10.2", 2, fontSubtype},
    {"1", "6.3.2", 3, baseFont},
    {"23", "6.2.11.2", 3, baseFont},
    {"4", "6.2.10.2", 3, baseFont},
    {"1", "6.3.2", 4, firstChar},
    {"23", "6.2.11.2", 4, firstChar},
    {"4", "6.2.10.2", 4, firstChar},
    {"1", "6.3.2", 5, lastChar},
    {"23", "6.2.11.2", 5, lastChar},
    {"4", "6.2.10.2", 5, lastChar},
    {"1", "6.3.2", 6, widthsSize},
    {"23", "6.2.11.2", 6, widthsSize},
    {"4", "6.2.10.2", 6, widthsSize},
    {"1", "6.3.2", 7, fontFileSubtype},
    {"23", "6.2.11.2", 7, fontFileSubtype},
    {"4", "6.2.10.2", 7, fontFileSubtype},
    {"1", "6.3.3.1", 1, cidSystemInfo},
    {"23", "6.2.11.3.1", 1, cidSystemInfo},
    {"4", "6.2.10.3.1", 1, cidSystemInfo},
    {"1", "6.3.3.2", 1, cidToGidMap},
    {"23", "6.2.11.3.2", 1, cidToGidMap},
    {"4", "6.2.10.3.2", 1, cidToGidMap},
    {"1", "6.3.3.3", 1, cmapEmbedded},
    {"23", "6.2.11.3.3", 1, cmapEmbedded},
    {"4", "6.2.10.3.3", 1, cmapEmbedded},
    {"1", "6.3.3.3", 2, cmapWritingMode},
    {"23", "6.2.11.3.3", 2, cmapWritingMode},
    {"4", "6.2.10.3.3", 2, cmapWritingMode},
    {"23", "6.2.11.3.3", 3, cmapReferences},
    {"4", "6.2.10.3.3", 3, cmapReferences},
    {"1", "6.3.6", 1, widthsConsistent},
    {"23", "6.2.11.5", 1, widthsConsistent},
    {"4", "6.2.10.5", 1, widthsConsistent},
    {"23", "6.2.11.8", 1, noNotdef},
    {"4", "6.2.10.9", 1, noNotdef},
    {"4", "6.2.10.8", 1, actualTextWithoutPrivateUse},
};

} // namespace

PdfaCheckTable RuleTables::pdfaFontDictionaries() {
    return pdfaFontDictionaryChecks;
}

} // namespace pelorin::validator
