// ISO 19005 graphics state parameters: transfer functions, halftones and rendering intents
// (ISO 19005-1, 6.2.8 and 6.2.9; ISO 19005-2 and -3, 6.2.5 and 6.2.6; ISO 19005-4, 6.2.5).

#include "validator/Decimal.h"
#include "validator/PdfObjects.h"
#include "validator/rules/PdfaRuleSet.h"
#include "validator/rules/RuleSupport.h"
#include "validator/rules/RuleTables.h"

#include <set>
#include <utility>

namespace pelorin::validator {

namespace {

using namespace RuleSupport;

// Each graphics state parameter dictionary passes when it lacks `key`.
void statesWithout(const CheckedDocument& document, std::string_view key, RuleOutcome& outcome) {
    forEachOnce(document.objects().extGStates, [&](const FoundObject& state) {
        outcome.check(!PdfObjects::has(state.object, key), state.context);
    });
}

void noTransferFunction(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    statesWithout(document, "/TR", outcome);
}

void defaultTransferFunction(const CheckedDocument& document, const Flavour&,
                             RuleOutcome& outcome) {
    forEachOnce(document.objects().extGStates, [&](const FoundObject& state) {
        outcome.check(!PdfObjects::has(state.object, "/TR2") ||
                          PdfObjects::nameAt(state.object, "/TR2") == "Default",
                      state.context);
    });
}

void noHalftonePhase(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    statesWithout(document, "/HTP", outcome);
}

void noHalftoneOrigin(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    statesWithout(document, "/HTO", outcome);
}

// A halftone of a graphics state and, for a component of a type 5 halftone, the colorant it
// screens (ISO 32000-1, 10.5.5.6).
struct Halftone {
    QPDFObjectHandle halftone;
    std::optional<std::string> colorant;
    std::string context;
};

bool isHalftone(QPDFObjectHandle object) {
    return object.isDictionary() || object.isStream();
}

// The halftones of the graphics states (/HT), each with the components of a type 5 halftone;
// the name /Default for the device's halftone is none. Each object is listed once per colorant.
std::vector<Halftone> halftones(const CheckedDocument& document) {
    std::vector<Halftone> found;
    std::set<std::pair<QPDFObjGen, std::string>> seen;
    auto add = [&](QPDFObjectHandle halftone, std::optional<std::string> colorant,
                   const std::string& context) {
        if (!halftone.isIndirect() ||
            seen.insert({halftone.getObjGen(), colorant.value_or("/")}).second) {
            found.push_back({halftone, std::move(colorant),
                             context + PdfObjects::label(halftone, "PDHalftone")});
        }
    };
    forEachOnce(document.objects().extGStates, [&](const FoundObject& state) {
        QPDFObjectHandle halftone = PdfObjects::get(state.object, "/HT");
        if (!isHalftone(halftone)) {
            return;
        }
        std::string context = state.context + "/HT[0]";
        add(halftone, std::nullopt, context);
        if (PdfObjects::integerAt(halftone, "/HalftoneType") != 5) {
            return;
        }
        QPDFObjectHandle entries = halftone.isStream() ? halftone.getDict() : halftone;
        for (auto& [key, component] : entries.getDictAsMap()) {
            if (isHalftone(component)) {
                add(component, key.substr(1), context + "/colorants[0]");
            }
        }
    });
    return found;
}

void halftoneType(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    for (const Halftone& each : halftones(document)) {
        std::optional<long long> type = PdfObjects::integerAt(each.halftone, "/HalftoneType");
        outcome.check(type == 1 || type == 5, each.context,
                      {shortValue(PdfObjects::get(each.halftone, "/HalftoneType"))});
    }
}

void noHalftoneName(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    for (const Halftone& each : halftones(document)) {
        outcome.check(!PdfObjects::has(each.halftone, "/HalftoneName"), each.context);
    }
}

// ISO 32000-1, Table 130: a halftone's transfer function is only for a component of a type 5
// halftone that screens a colorant other than a primary one, and there it is required; the
// default component may have one or not.
void halftoneTransferFunction(const CheckedDocument& document, const Flavour&,
                              RuleOutcome& outcome) {
    static const std::set<std::string> primaries = {"Cyan", "Magenta", "Yellow", "Black"};
    for (const Halftone& each : halftones(document)) {
        if (each.colorant == "Default") {
            outcome.pass();
            continue;
        }
        bool primary = !each.colorant || primaries.count(*each.colorant) > 0;
        outcome.check(PdfObjects::has(each.halftone, "/TransferFunction") != primary, each.context);
    }
}

// The four rendering intents of ISO 32000-1, Table 70; a failure names the value as written.
void checkRenderingIntent(QPDFObjectHandle intent, const std::string& context,
                          RuleOutcome& outcome) {
    static const std::set<std::string> standard = {"RelativeColorimetric", "AbsoluteColorimetric",
                                                   "Perceptual", "Saturation"};
    std::optional<std::string> name = PdfObjects::name(intent);
    outcome.check(name && standard.count(*name) > 0, context, {name.value_or(shortValue(intent))});
}

// Rendering intents of graphics states (/RI), image dictionaries (/Intent) and ri operators.
void knownRenderingIntents(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    forEachOnce(document.objects().extGStates, [&](const FoundObject& state) {
        if (PdfObjects::has(state.object, "/RI")) {
            checkRenderingIntent(PdfObjects::get(state.object, "/RI"), state.context, outcome);
        }
    });
    forEachImage(document, [&](QPDFObjectHandle image, const std::string& context) {
        if (PdfObjects::has(image, "/Intent")) {
            checkRenderingIntent(PdfObjects::get(image, "/Intent"), context, outcome);
        }
    });
    for (const auto& [operand, context] : document.content().renderingIntents) {
        checkRenderingIntent(QPDFObjectHandle::newName("/" + operand), context, outcome);
    }
}

constexpr PdfaCheck pdfaGraphicsStateChecks[] = {
    {"1", "6.2.8", 1, noTransferFunction},        {"1", "6.2.8", 2, defaultTransferFunction},
    {"1", "6.2.9", 1, knownRenderingIntents},     {"234", "6.2.5", 1, noTransferFunction},
    {"234", "6.2.5", 2, defaultTransferFunction}, {"23", "6.2.5", 3, noHalftonePhase},
    {"4", "6.2.5", 3, noHalftoneOrigin},          {"234", "6.2.5", 4, halftoneType},
    {"234", "6.2.5", 5, noHalftoneName},          {"234", "6.2.5", 6, halftoneTransferFunction},
    {"23", "6.2.6", 1, knownRenderingIntents},
};

} // namespace

PdfaCheckTable RuleTables::pdfaGraphicsState() {
    return pdfaGraphicsStateChecks;
}

} // namespace pelorin::validator
