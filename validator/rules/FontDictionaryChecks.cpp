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

// The character collection a CIDSystemInfo dictionary names. The collection of a predefined
// CMap is known by its name, but not its supplement.
struct Collection {
    std::optional<std::string> registry;
    std::optional<std::string> ordering;
    std::optional<long long> supplement;
    bool predefined = false;
};

Collection collectionOf(QPDFObjectHandle info) {
    return {PdfObjects::textAt(info, "/Registry"), PdfObjects::textAt(info, "/Ordering"),
            PdfObjects::integerAt(info, "/Supplement")};
}

// The Adobe character collection of a CMap that ISO 32000-1, Table 118 predefines for Chinese,
// Japanese or Korean text; nothing for Identity-H and Identity-V and for other names.
std::optional<std::string> predefinedOrdering(const std::string& name) {
    if (!FontDictionaryChecks::isPredefinedCMap(name) || name.starts_with("Identity")) {
        return std::nullopt;
    }
    if (name.find("GB") != std::string::npos) {
        return "GB1";
    }
    if (name.find("CNS") != std::string::npos || name.find("B5") != std::string::npos) {
        return "CNS1";
    }
    return name.find("KS") != std::string::npos ? "Korea1" : "Japan1";
}

// The embedded CMap stream of a Type 0 font.
QPDFObjectHandle embeddedCMap(QPDFObjectHandle font) {
    if (FontDictionaryChecks::subtypeOf(font) != "Type0") {
        return QPDFObjectHandle::newNull();
    }
    QPDFObjectHandle encoding = PdfObjects::get(font, "/Encoding");
    return encoding.isStream() ? encoding : QPDFObjectHandle::newNull();
}

// The character collection of a Type 0 font's CMap: the CIDSystemInfo of an embedded CMap, or
// the collection of a predefined one. Nothing for the Identity CMaps, which go with any
// collection, for other names, and for an embedded CMap without a CIDSystemInfo.
std::optional<Collection> cmapCollection(QPDFObjectHandle font) {
    QPDFObjectHandle cmap = embeddedCMap(font);
    if (cmap.isNull()) {
        std::optional<std::string> name = PdfObjects::nameAt(font, "/Encoding");
        std::optional<std::string> ordering =
            name && FontDictionaryChecks::subtypeOf(font) == "Type0" ? predefinedOrdering(*name)
                                                                     : std::nullopt;
        return ordering ? std::optional<Collection>({"Adobe", ordering, std::nullopt, true})
                        : std::nullopt;
    }
    QPDFObjectHandle info = PdfObjects::get(cmap, "/CIDSystemInfo");
    return info.isDictionary() ? std::optional(collectionOf(info)) : std::nullopt;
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
        std::optional<Collection> cmap = cmapCollection(font);
        if (!cmap) {
            return;
        }
        Collection cidFont =
            collectionOf(PdfObjects::get(EmbeddedFont::descendant(font), "/CIDSystemInfo"));
        bool consistent = cmap->registry == cidFont.registry &&
                          cmap->ordering == cidFont.ordering &&
                          (!withSupplement || cmap->predefined ||
                           cidFont.supplement.value_or(0) <= cmap->supplement.value_or(0));
        auto text = [](const std::optional<std::string>& value) { return value.value_or("null"); };
        auto number = [](std::optional<long long> value) {
            return value ? decimal(*value) : "null";
        };
        outcome.check(consistent, use.context,
                      {text(cidFont.ordering), text(cmap->ordering), text(cidFont.registry),
                       text(cmap->registry), number(cidFont.supplement), number(cmap->supplement)});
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
        // Bytes that match no codespace range select CID 0, .notdef.
        if (use.unmatchedCodes) {
            outcome.fail(use.context);
        }
    });
}

} // namespace pelorin::validator
