// ISO 19005 fonts and colour: embedded font programs and the device colour spaces that need a
// PDF/A output intent (ISO 19005-1, 6.2.3 and 6.3; ISO 19005-2 and -3, 6.2.4 and 6.2.11;
// ISO 19005-4, 6.2.4 and 6.2.10).

#include "validator/PdfObjects.h"
#include "validator/rules/PdfaRuleSet.h"
#include "validator/rules/RuleSupport.h"
#include "validator/rules/RuleTables.h"

namespace pelorin::validator {

namespace {

using namespace RuleSupport;

// The colour space of the PDF/A output intent's ICC profile ("RGB ", "CMYK", "GRAY"), empty
// when the catalog has no PDF/A output intent with a profile.
std::string outputIntentColourSpace(const CheckedDocument& document) {
    QPDFObjectHandle intents = PdfObjects::get(document.catalog(), "/OutputIntents");
    if (!intents.isArray()) {
        return {};
    }
    for (QPDFObjectHandle& intent : intents.getArrayAsVector()) {
        if (PdfObjects::nameAt(intent, "/S") != "GTS_PDFA1") {
            continue;
        }
        std::optional<std::string> profile =
            PdfObjects::streamData(PdfObjects::get(intent, "/DestOutputProfile"));
        if (profile && profile->size() >= 20) {
            return profile->substr(16, 4);
        }
    }
    return {};
}

void deviceRgbWithIntent(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    if (document.content().deviceRgb) {
        outcome.check(outputIntentColourSpace(document) == "RGB ", catalogContext(document));
    }
}

void deviceCmykWithIntent(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    if (document.content().deviceCmyk) {
        outcome.check(outputIntentColourSpace(document) == "CMYK", catalogContext(document));
    }
}

void deviceGrayWithIntent(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    if (document.content().deviceGray) {
        outcome.check(!outputIntentColourSpace(document).empty(), catalogContext(document));
    }
}

// Every font used for rendering has its program embedded; a Type 0 font is judged by its
// descendant CIDFont and a Type 3 font needs no program.
void fontsEmbedded(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    for (const auto& [id, use] : document.content().fonts) {
        QPDFObjectHandle font = use.font;
        if (PdfObjects::nameAt(font, "/Subtype") == "Type3" || !use.visible) {
            continue;
        }
        QPDFObjectHandle descendants = PdfObjects::get(font, "/DescendantFonts");
        QPDFObjectHandle described = descendants.isArray() && descendants.getArrayNItems() > 0
                                         ? descendants.getArrayItem(0)
                                         : font;
        QPDFObjectHandle descriptor = PdfObjects::get(described, "/FontDescriptor");
        outcome.check(PdfObjects::get(descriptor, "/FontFile").isStream() ||
                          PdfObjects::get(descriptor, "/FontFile2").isStream() ||
                          PdfObjects::get(descriptor, "/FontFile3").isStream(),
                      use.context);
    }
}

constexpr PdfaCheck checks[] = {
    {"1", "6.2.3.3", 1, deviceRgbWithIntent},   {"1", "6.2.3.3", 2, deviceCmykWithIntent},
    {"1", "6.2.3.3", 3, deviceGrayWithIntent},  {"23", "6.2.4.3", 2, deviceRgbWithIntent},
    {"23", "6.2.4.3", 3, deviceCmykWithIntent}, {"23", "6.2.4.3", 4, deviceGrayWithIntent},
    {"1", "6.3.4", 1, fontsEmbedded},           {"23", "6.2.11.4.1", 1, fontsEmbedded},
    {"4", "6.2.10.4.1", 1, fontsEmbedded},
};

} // namespace

PdfaCheckTable RuleTables::pdfaGraphics() {
    return checks;
}

} // namespace pelorin::validator
