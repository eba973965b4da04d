// ISO 19005 colour in content: named resources of content streams (ISO 19005-2 and -3, 6.2.2;
// ISO 19005-4, 6.2.2), ICC-based CMYK painted with overprint or with the profile of the output
// intent or blending space (6.2.4.2), and the Separation and DeviceN colour spaces (6.2.4.4).

#include "validator/IccProfile.h"
#include "validator/PdfObjects.h"
#include "validator/rules/PdfaRuleSet.h"
#include "validator/rules/RuleSupport.h"
#include "validator/rules/RuleTables.h"

#include <algorithm>
#include <map>
#include <set>

namespace pelorin::validator {

namespace {

using namespace RuleSupport;

void inheritedResources(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    report(outcome, 0, document.content().inheritedResources);
}

void undefinedResources(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    report(outcome, 0, document.content().undefinedResources);
}

// The profile identifier of an ICC profile stream (IccProfile::identifier); nothing when it
// cannot be read.
std::optional<std::string> profileIdentifier(QPDFObjectHandle profile) {
    std::optional<std::string> data = PdfObjects::streamData(profile);
    return data ? IccProfile::identifier(*data) : std::nullopt;
}

// Whether two ICC profile streams are identical: one indirect object, or profiles with the same
// identifier.
bool sameProfile(QPDFObjectHandle first, QPDFObjectHandle second) {
    if (!first.isStream() || !second.isStream()) {
        return false;
    }
    if (first.getObjGen() == second.getObjGen()) {
        return true;
    }
    std::optional<std::string> identifier = profileIdentifier(first);
    return identifier && identifier == profileIdentifier(second);
}

// PDF/A-4: an ICC-based CMYK space is not the profile of the output intent in effect (the
// page's, else the document's) or of the blending colour space it is painted in.
void iccCmykDistinct(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    QPDFObjectHandle documentProfile = outputIntentProfile(document.catalog());
    for (const IccCmykUse& use : document.content().iccCmykColours) {
        QPDFObjectHandle output =
            outputIntentProfile(document.pages().pages()[static_cast<std::size_t>(use.page)].page);
        output = output.isNull() ? documentProfile : output;
        outcome.check(!sameProfile(use.profile, output) &&
                          !sameProfile(use.profile, use.blendingProfile),
                      use.context);
    }
}

void iccCmykOverprint(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    report(outcome, 0, document.content().overprintedIccCmyk);
}

// Whether a colourant of a DeviceN space is a spot colour: neither None nor a process colourant
// (those of DeviceCMYK, or the /Process components of an NChannel space).
bool isSpotColourant(const std::string& name, QPDFObjectHandle attributes) {
    static const std::set<std::string> process = {"/None", "/Cyan", "/Magenta", "/Yellow",
                                                  "/Black"};
    QPDFObjectHandle components =
        PdfObjects::get(PdfObjects::get(attributes, "/Process"), "/Components");
    if (components.isArray()) {
        for (QPDFObjectHandle& component : components.getArrayAsVector()) {
            if (component.isName() && component.getName() == name) {
                return false;
            }
        }
    }
    return process.count(name) == 0;
}

// Every spot colourant of a DeviceN space has an entry in the /Colorants dictionary of its
// attributes (ISO 32000-1, 8.6.6.5).
void deviceNColorants(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    for (const FoundObject& space : document.objects().deviceNSpaces) {
        QPDFObjectHandle array = space.object;
        QPDFObjectHandle attributes =
            array.getArrayNItems() > 4 ? array.getArrayItem(4) : QPDFObjectHandle::newNull();
        QPDFObjectHandle colorants = PdfObjects::get(attributes, "/Colorants");
        bool present = true;
        for (QPDFObjectHandle& name : array.getArrayItem(1).getArrayAsVector()) {
            present = present && (!name.isName() || !isSpotColourant(name.getName(), attributes) ||
                                  PdfObjects::has(colorants, name.getName()));
        }
        outcome.check(present, space.context);
    }
}

// Whether two PDF objects are the same: one indirect object, or objects of the same value,
// streams with the same dictionary and data. Each call spends one of `budget` comparisons, so
// that objects sharing parts many times over cannot hold the check up; a spent budget finds
// them different.
bool sameObject(QPDFObjectHandle first, QPDFObjectHandle second, std::size_t& budget) {
    if (first.isIndirect() && second.isIndirect() && first.getObjGen() == second.getObjGen()) {
        return true;
    }
    if (budget == 0 || first.getTypeCode() != second.getTypeCode()) {
        return false;
    }
    --budget;
    if (first.isStream()) {
        return sameObject(first.getDict(), second.getDict(), budget) &&
               PdfObjects::streamData(first) == PdfObjects::streamData(second);
    }
    if (first.isArray()) {
        std::vector<QPDFObjectHandle> items = first.getArrayAsVector();
        std::vector<QPDFObjectHandle> others = second.getArrayAsVector();
        return std::equal(items.begin(), items.end(), others.begin(), others.end(),
                          [&](QPDFObjectHandle item, QPDFObjectHandle other) {
                              return sameObject(item, other, budget);
                          });
    }
    if (first.isDictionary()) {
        std::map<std::string, QPDFObjectHandle> entries = first.getDictAsMap();
        std::map<std::string, QPDFObjectHandle> others = second.getDictAsMap();
        return std::equal(entries.begin(), entries.end(), others.begin(), others.end(),
                          [&](const auto& entry, const auto& other) {
                              return entry.first == other.first &&
                                     sameObject(entry.second, other.second, budget);
                          });
    }
    return first.unparseResolved() == second.unparseResolved();
}

// Separation spaces of one colourant name have the same alternate space and tint transform,
// compared as PDF objects.
void separationsConsistent(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    std::map<std::string, QPDFObjectHandle> first;
    for (const FoundObject& space : document.objects().separationSpaces) {
        QPDFObjectHandle array = space.object;
        auto [known, added] = first.try_emplace(array.getArrayItem(1).unparse(), array);
        QPDFObjectHandle earlier = known->second;
        constexpr std::size_t comparisons = 100'000;
        std::size_t budget = comparisons;
        outcome.check(added ||
                          (sameObject(array.getArrayItem(2), earlier.getArrayItem(2), budget) &&
                           sameObject(array.getArrayItem(3), earlier.getArrayItem(3), budget)),
                      space.context);
    }
}

constexpr PdfaCheck pdfaColourChecks[] = {
    {"234", "6.2.2", 2, inheritedResources}, {"4", "6.2.2", 3, undefinedResources},
    {"234", "6.2.4.2", 2, iccCmykOverprint}, {"4", "6.2.4.2", 3, iccCmykDistinct},
    {"234", "6.2.4.4", 1, deviceNColorants}, {"234", "6.2.4.4", 2, separationsConsistent},
};

} // namespace

PdfaCheckTable RuleTables::pdfaColour() {
    return pdfaColourChecks;
}

} // namespace pelorin::validator
