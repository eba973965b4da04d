// ISO 19005 transparency: PDF/A-1 forbids it (ISO 19005-1, 6.4); the later parts allow it with
// the blend modes of ISO 32000 and a known blending colour space (ISO 19005-2 and -3, 6.2.10;
// ISO 19005-4, 6.2.9).

#include "validator/Decimal.h"
#include "validator/PdfObjects.h"
#include "validator/rules/PdfaRuleSet.h"
#include "validator/rules/RuleSupport.h"
#include "validator/rules/RuleTables.h"

#include <qpdf/QPDFPageObjectHelper.hh>

#include <cmath>
#include <map>
#include <set>

namespace pelorin::validator {

namespace {

using namespace RuleSupport;

// A soft mask in a graphics state is only absent when it is the name /None.
bool hasSoftMask(QPDFObjectHandle state) {
    return PdfObjects::has(state, "/SMask") && PdfObjects::nameAt(state, "/SMask") != "None";
}

void extGStateSoftMask(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    forEachOnce(document.objects().extGStates, [&](const FoundObject& state) {
        outcome.check(!hasSoftMask(state.object), state.context);
    });
}

// The blend mode names of a /BM value: one name, or an array of names (ISO 32000-1, 11.6.3).
std::vector<std::string> blendModes(QPDFObjectHandle value) {
    std::vector<QPDFObjectHandle> items =
        value.isArray() ? value.getArrayAsVector() : std::vector<QPDFObjectHandle>{value};
    std::vector<std::string> names;
    for (QPDFObjectHandle& item : items) {
        names.push_back(PdfObjects::name(item).value_or(shortValue(item)));
    }
    return names;
}

bool isSeparableWithoutEffect(const std::string& mode) {
    return mode == "Normal" || mode == "Compatible";
}

void extGStateBlendMode(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    forEachOnce(document.objects().extGStates, [&](const FoundObject& state) {
        QPDFObjectHandle value = PdfObjects::get(state.object, "/BM");
        if (value.isNull()) {
            return;
        }
        for (const std::string& mode : blendModes(value)) {
            outcome.check(isSeparableWithoutEffect(mode), state.context, {mode});
        }
    });
}

// Whether an alpha constant (/CA or /ca) is absent or 1.0; the message names its value.
void checkOpaque(const CheckedDocument& document, std::string_view key, RuleOutcome& outcome) {
    forEachOnce(document.objects().extGStates, [&](const FoundObject& state) {
        QPDFObjectHandle alpha = PdfObjects::get(state.object, key);
        if (alpha.isNull()) {
            return;
        }
        bool opaque = alpha.isNumber() && std::abs(alpha.getNumericValue() - 1.0) < 0.000001;
        outcome.check(opaque, state.context, {shortValue(alpha)});
    });
}

void strokeAlpha(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    checkOpaque(document, "/CA", outcome);
}

void fillAlpha(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    checkOpaque(document, "/ca", outcome);
}

bool isXObject(QPDFObjectHandle stream) {
    std::optional<std::string> subtype = PdfObjects::nameAt(stream, "/Subtype");
    return subtype == "Image" || subtype == "Form" || subtype == "PS";
}

void xobjectSoftMask(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    for (const FoundObject& stream : document.objects().streams) {
        if (isXObject(stream.object)) {
            outcome.check(!PdfObjects::has(stream.object, "/SMask"), stream.context);
        }
    }
}

void noTransparencyGroup(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    for (const FoundObject& group : document.objects().groups) {
        outcome.check(PdfObjects::nameAt(group.object, "/S") != "Transparency", group.context);
    }
}

// Every blend mode named by a graphics state, and for PDF/A-4 by an annotation (ISO 32000-2,
// 12.5.2), is one of ISO 32000.
void knownBlendModes(const CheckedDocument& document, const Flavour& flavour,
                     RuleOutcome& outcome) {
    static const std::set<std::string> known = {
        "Normal",    "Compatible", "Multiply",   "Screen",    "Overlay",   "Darken",
        "Lighten",   "ColorDodge", "ColorBurn",  "HardLight", "SoftLight", "Difference",
        "Exclusion", "Hue",        "Saturation", "Color",     "Luminosity"};
    auto checkModes = [&](QPDFObjectHandle value, const std::string& context) {
        for (const std::string& mode :
             value.isNull() ? std::vector<std::string>() : blendModes(value)) {
            outcome.check(known.count(mode) > 0, context + "/BM", {mode});
        }
    };
    forEachOnce(document.objects().extGStates, [&](const FoundObject& state) {
        checkModes(PdfObjects::get(state.object, "/BM"), state.context);
    });
    if (flavour.pdfaPart() == 4) {
        for (const AnnotationEntry& entry : document.annotations()) {
            checkModes(PdfObjects::get(entry.annotation, "/BM"), entry.context);
        }
    }
}

// Whether painting with the graphics state can be transparent: a soft mask, an alpha below 1
// or a blend mode other than Normal (ISO 32000-1, 11.3 and 11.6).
bool isTransparentState(QPDFObjectHandle state) {
    auto belowOne = [&](std::string_view key) {
        QPDFObjectHandle alpha = PdfObjects::get(state, key);
        return alpha.isNumber() && alpha.getNumericValue() < 1.0;
    };
    QPDFObjectHandle mode = PdfObjects::get(state, "/BM");
    bool blends = false;
    for (const std::string& name : mode.isNull() ? std::vector<std::string>() : blendModes(mode)) {
        blends = blends || !isSeparableWithoutEffect(name);
    }
    return hasSoftMask(state) || belowOne("/CA") || belowOne("/ca") || blends;
}

// Whether an XObject is transparent by itself: an image with a soft mask (or one in its JPX
// data), a form that is a transparency group.
bool isTransparentXObject(QPDFObjectHandle xobject) {
    std::optional<long long> inData = PdfObjects::integerAt(xobject, "/SMaskInData");
    return PdfObjects::get(xobject, "/SMask").isStream() || (inData && *inData > 0) ||
           PdfObjects::nameAt(PdfObjects::get(xobject, "/Group"), "/S") == "Transparency";
}

// Searches resources, and the resources of the forms, patterns and Type 3 fonts they hold, for
// anything transparent; each indirect resource dictionary is read once, nesting is capped.
class TransparencySearch {
public:
    bool inResources(QPDFObjectHandle resources, int depth = 0) {
        if (!resources.isDictionary() || depth > maximumDepth ||
            (resources.isIndirect() && !seen_.insert(resources.getObjGen()).second)) {
            return false;
        }
        for (auto& [name, state] : entries(resources, "/ExtGState")) {
            if (isTransparentState(state)) {
                return true;
            }
        }
        for (std::string_view category : {"/XObject", "/Pattern", "/Font"}) {
            for (auto& [name, holder] : entries(resources, category)) {
                // A shading pattern holds its own graphics state (ISO 32000-1, 8.7.4.2).
                if ((category == "/XObject" && isTransparentXObject(holder)) ||
                    (category == "/Pattern" &&
                     isTransparentState(PdfObjects::get(holder, "/ExtGState"))) ||
                    inResources(PdfObjects::get(holder, "/Resources"), depth + 1)) {
                    return true;
                }
            }
        }
        return false;
    }

private:
    static constexpr int maximumDepth = 32;

    static std::map<std::string, QPDFObjectHandle> entries(QPDFObjectHandle resources,
                                                           std::string_view category) {
        QPDFObjectHandle entries = PdfObjects::get(resources, category);
        return entries.isDictionary() ? entries.getDictAsMap()
                                      : std::map<std::string, QPDFObjectHandle>();
    }

    std::set<QPDFObjGen> seen_;
};

// Whether the page paints anything transparent: in its content, with its own resources or those
// it inherits from the page tree, or in its annotations, through their appearances or their own
// opacity and blend mode (ISO 32000-2, 12.5.2).
bool pageContainsTransparency(QPDFObjectHandle page) {
    TransparencySearch search;
    if (search.inResources(QPDFPageObjectHelper(page).getAttribute("/Resources", false))) {
        return true;
    }
    QPDFObjectHandle annotations = PdfObjects::get(page, "/Annots");
    for (QPDFObjectHandle& annotation :
         annotations.isArray() ? annotations.getArrayAsVector() : std::vector<QPDFObjectHandle>()) {
        if (isTransparentState(annotation)) {
            return true;
        }
        QPDFObjectHandle normal = PdfObjects::get(PdfObjects::get(annotation, "/AP"), "/N");
        std::vector<QPDFObjectHandle> appearances{normal};
        if (normal.isDictionary() && !normal.isStream()) {
            appearances.clear();
            for (auto& [state, stream] : normal.getDictAsMap()) {
                appearances.push_back(stream);
            }
        }
        for (QPDFObjectHandle& appearance : appearances) {
            if (appearance.isStream() &&
                (isTransparentXObject(appearance) ||
                 search.inResources(PdfObjects::get(appearance, "/Resources")))) {
                return true;
            }
        }
    }
    return false;
}

// Without a PDF/A output intent (of the document, or for PDF/A-4 of the page), a page that
// paints anything transparent names its blending colour space in its group attributes.
void pageBlendingSpace(const CheckedDocument& document, const Flavour& flavour,
                       RuleOutcome& outcome) {
    if (!outputIntentColourSpace(document.catalog()).empty()) {
        return;
    }
    for (const PageEntry& page : document.pages().pages()) {
        bool ok = PdfObjects::has(PdfObjects::get(page.page, "/Group"), "/CS") ||
                  (flavour.pdfaPart() == 4 && !outputIntentColourSpace(page.page).empty()) ||
                  !pageContainsTransparency(page.page);
        outcome.check(ok, page.context);
    }
}

constexpr PdfaCheck pdfaTransparencyChecks[] = {
    {"1", "6.4", 1, extGStateSoftMask},   {"1", "6.4", 2, xobjectSoftMask},
    {"1", "6.4", 3, noTransparencyGroup}, {"1", "6.4", 4, extGStateBlendMode},
    {"1", "6.4", 5, strokeAlpha},         {"1", "6.4", 6, fillAlpha},
    {"23", "6.2.10", 1, knownBlendModes}, {"23", "6.2.10", 2, pageBlendingSpace},
    {"4", "6.2.9", 1, knownBlendModes},   {"4", "6.2.9", 2, pageBlendingSpace},
};

} // namespace

PdfaCheckTable RuleTables::pdfaTransparency() {
    return pdfaTransparencyChecks;
}

} // namespace pelorin::validator
