#include "validator/rules/FontDictionaryChecks.h"

#include "validator/CMapFile.h"
#include "validator/Decimal.h"
#include "validator/PdfObjects.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

namespace pelorin::validator {

namespace {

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

// The embedded CMap stream of a Type 0 font.
QPDFObjectHandle embeddedCMap(QPDFObjectHandle font) {
    if (FontDictionaryChecks::subtypeOf(font) != "Type0") {
        return QPDFObjectHandle::newNull();
    }
    QPDFObjectHandle encoding = PdfObjects::get(font, "/Encoding");
    return encoding.isStream() ? encoding : QPDFObjectHandle::newNull();
}

} // namespace

using namespace FontDictionaryChecks;

bool FontDictionaryChecks::isPredefinedCMap(const std::string& name) {
    return std::find(predefinedCMaps.begin(), predefinedCMaps.end(), name) != predefinedCMaps.end();
}

std::string FontDictionaryChecks::subtypeOf(QPDFObjectHandle font) {
    return PdfObjects::nameAt(font, "/Subtype").value_or("");
}

void FontDictionaryChecks::forEachFont(
    const CheckedDocument& document,
    const std::function<void(const FontUse&, QPDFObjectHandle)>& visit) {
    for (const auto& [id, use] : document.content().fonts) {
        visit(use, use.font);
    }
}

void FontDictionaryChecks::cidSystemInfo(const CheckedDocument& document, const Flavour& flavour,
                                         RuleOutcome& outcome) {
    const bool withSupplement = flavour.pdfaPart() != 1;
    forEachFont(document, [&](const FontUse& use, QPDFObjectHandle font) {
        QPDFObjectHandle cmap = embeddedCMap(font);
        if (cmap.isNull()) {
            return;
        }
        QPDFObjectHandle cmapInfo = PdfObjects::get(cmap, "/CIDSystemInfo");
        QPDFObjectHandle fontInfo =
            PdfObjects::get(EmbeddedFont::descendant(font), "/CIDSystemInfo");
        bool consistent =
            PdfObjects::textAt(cmapInfo, "/Registry") ==
                PdfObjects::textAt(fontInfo, "/Registry") &&
            PdfObjects::textAt(cmapInfo, "/Ordering") ==
                PdfObjects::textAt(fontInfo, "/Ordering") &&
            (!withSupplement || PdfObjects::integerAt(fontInfo, "/Supplement").value_or(0) <=
                                    PdfObjects::integerAt(cmapInfo, "/Supplement").value_or(0));
        auto text = [](QPDFObjectHandle info, const char* key) {
            return PdfObjects::textAt(info, key).value_or("null");
        };
        auto number = [](QPDFObjectHandle info) {
            std::optional<long long> value = PdfObjects::integerAt(info, "/Supplement");
            return value ? decimal(*value) : "null";
        };
        outcome.check(!cmapInfo.isDictionary() || consistent, use.context,
                      {text(fontInfo, "/Ordering"), text(cmapInfo, "/Ordering"),
                       text(fontInfo, "/Registry"), text(cmapInfo, "/Registry"), number(fontInfo),
                       number(cmapInfo)});
    });
}

void FontDictionaryChecks::cidToGidMap(const CheckedDocument& document, const Flavour& flavour,
                                       RuleOutcome& outcome) {
    forEachFont(document, [&](const FontUse& use, QPDFObjectHandle font) {
        QPDFObjectHandle cidFont = EmbeddedFont::descendant(font);
        bool concerned =
            flavour.pdfaPart() == 1 ? use.visible : !EmbeddedFont::programStream(font).isNull();
        if (subtypeOf(font) != "Type0" || subtypeOf(cidFont) != "CIDFontType2" || !concerned) {
            return;
        }
        QPDFObjectHandle map = PdfObjects::get(cidFont, "/CIDToGIDMap");
        outcome.check(map.isStream() || PdfObjects::name(map) == "Identity", use.context);
    });
}

void FontDictionaryChecks::cmapEmbedded(const CheckedDocument& document, const Flavour& flavour,
                                        RuleOutcome& outcome) {
    forEachFont(document, [&](const FontUse& use, QPDFObjectHandle font) {
        if (subtypeOf(font) != "Type0") {
            return;
        }
        QPDFObjectHandle encoding = PdfObjects::get(font, "/Encoding");
        std::optional<std::string> name = PdfObjects::name(encoding);
        bool predefined =
            name && (flavour.pdfaPart() == 1 ? *name == "Identity-H" || *name == "Identity-V"
                                             : isPredefinedCMap(*name));
        outcome.check(encoding.isStream() || predefined, use.context, {name.value_or("null")});
    });
}

void FontDictionaryChecks::cmapWritingMode(const CheckedDocument& document, const Flavour&,
                                           RuleOutcome& outcome) {
    forEachFont(document, [&](const FontUse& use, QPDFObjectHandle font) {
        QPDFObjectHandle cmap = embeddedCMap(font);
        std::optional<std::string> data = PdfObjects::streamData(cmap);
        if (!data) {
            return;
        }
        long long dictionary = PdfObjects::integerAt(cmap, "/WMode").value_or(0);
        long long program = CMapFile(*data).writingMode().value_or(0);
        outcome.check(dictionary == program, use.context, {decimal(program), decimal(dictionary)});
    });
}

void FontDictionaryChecks::cmapReferences(const CheckedDocument& document, const Flavour&,
                                          RuleOutcome& outcome) {
    forEachFont(document, [&](const FontUse& use, QPDFObjectHandle font) {
        QPDFObjectHandle cmap = embeddedCMap(font);
        if (cmap.isNull()) {
            return;
        }
        QPDFObjectHandle base = PdfObjects::get(cmap, "/UseCMap");
        if (base.isStream()) {
            // An embedded CMap that another builds on is not a predefined one, whatever name
            // it gives itself.
            outcome.fail(use.context, {PdfObjects::nameAt(base, "/CMapName").value_or("null")});
            return;
        }
        std::optional<std::string> baseName = PdfObjects::name(base);
        if (!baseName) {
            std::optional<std::string> data = PdfObjects::streamData(cmap);
            baseName = data ? CMapFile(*data).baseCMap() : std::nullopt;
        }
        outcome.check(!baseName || isPredefinedCMap(*baseName), use.context,
                      {baseName.value_or("null")});
    });
}

void FontDictionaryChecks::forEachRenderedCode(
    const CheckedDocument& document,
    const std::function<void(const FontUse&, const EmbeddedFont&, std::uint32_t)>& visit) {
    forEachFont(document, [&](const FontUse& use, QPDFObjectHandle font) {
        if (!use.visible || subtypeOf(font) == "Type3") {
            return;
        }
        EmbeddedFont embedded(font);
        if (!embedded.isEmbedded()) {
            return;
        }
        for (std::uint32_t code : use.codes) {
            visit(use, embedded, code);
        }
    });
}

void FontDictionaryChecks::widthsConsistent(const CheckedDocument& document, const Flavour&,
                                            RuleOutcome& outcome) {
    auto compare = [&](const FontUse& use, std::optional<double> program,
                       std::optional<double> dictionary) {
        if (program && dictionary) {
            outcome.check(std::abs(*program - *dictionary) <= 1, use.context,
                          {shortDecimal(*program), shortDecimal(*dictionary)});
        }
    };
    forEachRenderedCode(document,
                        [&](const FontUse& use, const EmbeddedFont& font, std::uint32_t code) {
                            std::optional<unsigned> glyph = font.glyphOf(code);
                            compare(use, glyph ? font.program()->width(*glyph) : std::nullopt,
                                    font.dictionaryWidth(code));
                        });
    // A Type 3 font's glyph procedures are its program: d0 and d1 declare the widths.
    forEachFont(document, [&](const FontUse& use, QPDFObjectHandle font) {
        if (!use.visible || subtypeOf(font) != "Type3") {
            return;
        }
        EmbeddedFont type3(font);
        for (std::uint32_t code : use.codes) {
            compare(use, type3.procedureWidth(code), type3.dictionaryWidth(code));
        }
    });
}

void FontDictionaryChecks::noNotdef(const CheckedDocument& document, const Flavour&,
                                    RuleOutcome& outcome) {
    forEachFont(document, [&](const FontUse& use, QPDFObjectHandle font) {
        EmbeddedFont embedded(font);
        for (std::uint32_t used : use.codes) {
            outcome.check(!embedded.selectsNotdef(used), use.context);
        }
    });
}

} // namespace pelorin::validator
