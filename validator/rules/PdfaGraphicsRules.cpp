// ISO 19005 fonts and colour: embedded font programs and the device colour spaces that need a
// PDF/A output intent (ISO 19005-1, 6.2.3 and 6.3; ISO 19005-2 and -3, 6.2.4 and 6.2.11;
// ISO 19005-4, 6.2.4 and 6.2.10).

#include "validator/Decimal.h"
#include "validator/IccProfile.h"
#include "validator/PdfObjects.h"
#include "validator/rules/PdfaRuleSet.h"
#include "validator/rules/RuleSupport.h"
#include "validator/rules/RuleTables.h"

#include <set>

namespace pelorin::validator {

namespace {

using namespace RuleSupport;

// Whether the output intent's colour space `intent` ("RGB ", "CMYK", "GRAY", empty when none)
// allows painting with the device space, or for PDF/A-4 a blending colour space independent of
// devices of its kind does (ISO 19005-4, 6.2.4.3).
bool deviceSpaceAllowed(const DeviceColourUse& use, const std::string& intent,
                        const Flavour& flavour) {
    const std::string& blending = flavour.pdfaPart() == 4 ? use.blendingSpace : std::string();
    if (use.space == "DeviceRGB") {
        return intent == "RGB " || blending == "RGB " || blending == "CalRGB";
    }
    if (use.space == "DeviceCMYK") {
        return intent == "CMYK" || blending == "CMYK";
    }
    return !intent.empty();
}

// Every use of the device space needs a PDF/A output intent of its kind: the document's, or in
// PDF/A-4 the page's where it has one.
void deviceSpaceWithIntent(const CheckedDocument& document, const Flavour& flavour,
                           std::string_view space, RuleOutcome& outcome) {
    const std::string documentIntent = outputIntentColourSpace(document.catalog());
    for (const DeviceColourUse& use : document.content().deviceColours) {
        if (use.space != space) {
            continue;
        }
        std::string intent = documentIntent;
        if (flavour.pdfaPart() == 4) {
            std::string page = outputIntentColourSpace(
                document.pages().pages()[static_cast<std::size_t>(use.page)].page);
            intent = page.empty() ? intent : page;
        }
        outcome.check(deviceSpaceAllowed(use, intent, flavour), use.context);
    }
}

void deviceRgbWithIntent(const CheckedDocument& document, const Flavour& flavour,
                         RuleOutcome& outcome) {
    deviceSpaceWithIntent(document, flavour, "DeviceRGB", outcome);
}

void deviceCmykWithIntent(const CheckedDocument& document, const Flavour& flavour,
                          RuleOutcome& outcome) {
    deviceSpaceWithIntent(document, flavour, "DeviceCMYK", outcome);
}

void deviceGrayWithIntent(const CheckedDocument& document, const Flavour& flavour,
                          RuleOutcome& outcome) {
    deviceSpaceWithIntent(document, flavour, "DeviceGray", outcome);
}

// The output intents of the catalog, each with its report context.
std::vector<FoundObject> outputIntents(const CheckedDocument& document) {
    std::vector<FoundObject> found;
    QPDFObjectHandle intents = PdfObjects::get(document.catalog(), "/OutputIntents");
    if (intents.isArray()) {
        int index = 0;
        for (QPDFObjectHandle& intent : intents.getArrayAsVector()) {
            found.push_back({intent, catalogContext(document) + "/outputIntents[" +
                                         decimal(index++) + "]" +
                                         PdfObjects::label(intent, "PDOutputIntent")});
        }
    }
    return found;
}

// The highest ICC profile version (exclusive) each part accepts: PDF/A-1 reads ICC profiles of
// PDF 1.4 (version 2), the later parts those of ICC.1:2003-09 and ISO 15076-1 (version 4).
double versionLimit(const Flavour& flavour) {
    return flavour.pdfaPart() == 1 ? 3.0 : 5.0;
}

// Checks the header of the profile stream `stream`: device class and colour space from the
// lists (" prtr mntr "), version below the part's limit. A profile Little CMS cannot open fails
// with "null" values.
void checkProfile(QPDFObjectHandle stream, const std::string& context, std::string_view classes,
                  std::string_view spaces, const Flavour& flavour, RuleOutcome& outcome) {
    std::optional<std::string> data = PdfObjects::streamData(stream);
    std::optional<IccProfile> profile = data ? IccProfile::read(*data) : std::nullopt;
    if (!profile) {
        outcome.fail(context, {"null", "null", "null"});
        return;
    }
    bool ok = classes.find("|" + profile->deviceClass + "|") != std::string_view::npos &&
              spaces.find("|" + profile->colourSpace + "|") != std::string_view::npos &&
              profile->version < versionLimit(flavour);
    outcome.check(ok, context,
                  {profile->deviceClass, profile->colourSpace, profile->versionText()});
}

// The profile of every output intent has the header of an output or monitor profile. PDF/A-1
// defines its output intent as one of /S GTS_PDFA1 with a valid ICC profile stream as its
// /DestOutputProfile (ISO 19005-1, 6.2.2), so there such an intent without one fails too.
void outputProfileHeader(const CheckedDocument& document, const Flavour& flavour,
                         RuleOutcome& outcome) {
    for (const FoundObject& intent : outputIntents(document)) {
        QPDFObjectHandle profile = PdfObjects::get(intent.object, "/DestOutputProfile");
        const std::string context = intent.context + "/destProfile[0]";
        if (profile.isStream()) {
            checkProfile(profile, context, "|prtr|mntr|", "|RGB |CMYK|GRAY|", flavour, outcome);
        } else if (flavour.pdfaPart() == 1 &&
                   PdfObjects::nameAt(intent.object, "/S") == "GTS_PDFA1") {
            outcome.fail(context, {"null", "null", "null"});
        }
    }
}

// Every output intent with a profile names the same indirect profile stream.
void sameOutputProfile(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    std::set<std::string> profiles;
    for (const FoundObject& intent : outputIntents(document)) {
        QPDFObjectHandle profile = PdfObjects::get(intent.object, "/DestOutputProfile");
        if (!profile.isNull()) {
            profiles.insert(profile.isIndirect() ? profile.getObjGen().unparse(' ') : "direct");
        }
    }
    if (profiles.empty()) {
        return;
    }
    std::string listed;
    for (const std::string& profile : profiles) {
        listed += (listed.empty() ? "" : ",") + profile;
    }
    outcome.check(profiles.size() == 1 && *profiles.begin() != "direct",
                  catalogContext(document) + "/outputIntents[0]", {listed});
}

// The output intents of the pages (ISO 32000-2, 14.11.5), each with its report context.
std::vector<FoundObject> pageOutputIntents(const CheckedDocument& document) {
    std::vector<FoundObject> found;
    for (const PageEntry& page : document.pages().pages()) {
        QPDFObjectHandle intents = PdfObjects::get(page.page, "/OutputIntents");
        int index = 0;
        for (QPDFObjectHandle& intent :
             intents.isArray() ? intents.getArrayAsVector() : std::vector<QPDFObjectHandle>()) {
            found.push_back({intent, page.context + "/outputIntents[" + decimal(index++) + "]" +
                                         PdfObjects::label(intent, "PDOutputIntent")});
        }
    }
    return found;
}

// PDF/A-2 and -3: no PDF/X output intent has /DestOutputProfileRef; PDF/A-4: no output intent,
// of the catalog or of a page.
void noProfileReference(const CheckedDocument& document, const Flavour& flavour,
                        RuleOutcome& outcome) {
    std::vector<FoundObject> intents = outputIntents(document);
    if (flavour.pdfaPart() == 4) {
        std::vector<FoundObject> pages = pageOutputIntents(document);
        intents.insert(intents.end(), pages.begin(), pages.end());
    }
    for (const FoundObject& intent : intents) {
        bool concerned =
            flavour.pdfaPart() == 4 || PdfObjects::nameAt(intent.object, "/S") == "GTS_PDFX";
        if (concerned) {
            outcome.check(!PdfObjects::has(intent.object, "/DestOutputProfileRef"), intent.context);
        }
    }
}

void inputProfileHeader(const CheckedDocument& document, const Flavour& flavour,
                        RuleOutcome& outcome) {
    forEachOnce(document.objects().iccProfiles, [&](const FoundObject& found) {
        checkProfile(found.object, found.context, "|prtr|mntr|scnr|spac|", "|RGB |CMYK|GRAY|Lab |",
                     flavour, outcome);
    });
}

// PDF/A-1: the /N of an ICC-based colour space matches its profile's colour space.
void profileComponents(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    forEachOnce(document.objects().iccProfiles, [&](const FoundObject& found) {
        std::optional<long long> components = PdfObjects::integerAt(found.object, "/N");
        std::optional<std::string> data = PdfObjects::streamData(found.object);
        std::optional<IccProfile> profile = data ? IccProfile::read(*data) : std::nullopt;
        std::string space = profile ? profile->colourSpace : "null";
        bool ok = components && ((*components == 1 && space == "GRAY") ||
                                 (*components == 3 && (space == "RGB " || space == "Lab ")) ||
                                 (*components == 4 && space == "CMYK"));
        outcome.check(ok, found.context, {components ? decimal(*components) : "null", space});
    });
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

constexpr PdfaCheck pdfaGraphicsChecks[] = {
    {"1", "6.2.2", 1, outputProfileHeader},
    {"234", "6.2.3", 1, outputProfileHeader},
    {"1", "6.2.2", 2, sameOutputProfile},
    {"234", "6.2.3", 2, sameOutputProfile},
    {"234", "6.2.3", 3, noProfileReference},
    {"1", "6.2.3.2", 1, inputProfileHeader},
    {"234", "6.2.4.2", 1, inputProfileHeader},
    {"1", "6.2.3.2", 2, profileComponents},
    {"1", "6.2.3.3", 1, deviceRgbWithIntent},
    {"1", "6.2.3.3", 2, deviceCmykWithIntent},
    {"1", "6.2.3.3", 3, deviceGrayWithIntent},
    {"234", "6.2.4.3", 2, deviceRgbWithIntent},
    {"234", "6.2.4.3", 3, deviceCmykWithIntent},
    {"234", "6.2.4.3", 4, deviceGrayWithIntent},
    {"1", "6.3.4", 1, fontsEmbedded},
    {"23", "6.2.11.4.1", 1, fontsEmbedded},
    {"4", "6.2.10.4.1", 1, fontsEmbedded},
};

} // namespace

PdfaCheckTable RuleTables::pdfaGraphics() {
    return pdfaGraphicsChecks;
}

} // namespace pelorin::validator
