// ISO 14289-1, clauses 7.10 (optional content), 7.11 (embedded files), 7.15 (XFA), 7.16
// (security) and 7.20 (XObjects).

#include "validator/Decimal.h"
#include "validator/rules/RuleSupport.h"
#include "validator/rules/RuleTables.h"

namespace pelorin::validator {

namespace {

using namespace RuleSupport;

// The optional content configuration dictionaries: /D and every entry of /Configs.
std::vector<FoundObject> contentConfigurations(const CheckedDocument& document) {
    QPDFObjectHandle properties = PdfObjects::get(document.catalog(), "/OCProperties");
    std::string context = catalogContext(document) + "/OCProperties[0]";
    std::vector<FoundObject> configurations;
    QPDFObjectHandle standard = PdfObjects::get(properties, "/D");
    if (standard.isDictionary()) {
        configurations.push_back(
            {standard, context + "/D" + PdfObjects::label(standard, "PDOCConfig")});
    }
    QPDFObjectHandle others = PdfObjects::get(properties, "/Configs");
    if (others.isArray()) {
        int count = others.getArrayNItems();
        for (int index = 0; index < count; ++index) {
            QPDFObjectHandle configuration = others.getArrayItem(index);
            if (configuration.isDictionary()) {
                configurations.push_back(
                    {configuration, context + "/Configs[" + decimal(index) + "]" +
                                        PdfObjects::label(configuration, "PDOCConfig")});
            }
        }
    }
    return configurations;
}

void configurationName(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    for (const FoundObject& found : contentConfigurations(document)) {
        outcome.check(isNonEmptyText(PdfObjects::get(found.object, "/Name")), found.context,
                      "The optional content configuration has no non-empty Name entry");
    }
}

void configurationWithoutAS(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    for (const FoundObject& found : contentConfigurations(document)) {
        outcome.check(!PdfObjects::has(found.object, "/AS"), found.context,
                      "The optional content configuration has an AS entry");
    }
}

void embeddedFileNames(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    for (const FoundObject& found : document.objects().embeddedFileSpecifications) {
        outcome.check(PdfObjects::has(found.object, "/F") && PdfObjects::has(found.object, "/UF"),
                      found.context,
                      "The file specification of an embedded file lacks the F or UF entry");
    }
}

void staticXfa(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    outcome.check(PdfObjects::booleanAt(document.catalog(), "/NeedsRendering") != true,
                  catalogContext(document), "The document contains a dynamic XFA form");
}

void accessibilityPermission(const CheckedDocument& document, const Flavour&,
                             RuleOutcome& outcome) {
    QPDFObjectHandle encryption = PdfObjects::get(document.trailer(), "/Encrypt");
    if (!encryption.isDictionary()) {
        return;
    }
    std::optional<long long> permissions = PdfObjects::integerAt(encryption, "/P");
    outcome.check(permissions && (*permissions & (1 << 9)) != 0,
                  "root/document[0]/trailer[0]/Encrypt[0]" +
                      PdfObjects::label(encryption, "PDEncryption"),
                  "The encryption permissions (P) do not allow content extraction for "
                  "accessibility (bit 10)");
}

void noReferenceXObjects(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    for (const FoundObject& found : document.objects().referenceXObjects) {
        outcome.fail(found.context, "The document contains a reference XObject (Ref entry)");
    }
}

void markedFormsPaintedOnce(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    for (const auto& [id, use] : document.content().forms) {
        if (use.hasMarkedContentIds) {
            outcome.check(use.uses <= 1, use.context,
                          "A form XObject with marked-content ids is painted " + decimal(use.uses) +
                              " times");
        }
    }
}

constexpr Rule rules[] = {
    {pdfUA1, "7.10", 1, "PDOCConfig",
     "Each optional content configuration dictionary shall contain the Name key, whose value "
     "is a non-empty text",
     "the configuration has a non-empty Name", configurationName},
    {pdfUA1, "7.10", 2, "PDOCConfig",
     "The AS key shall not appear in any optional content configuration dictionary",
     "the configuration has no AS entry", configurationWithoutAS},
    {pdfUA1, "7.11", 1, "CosFileSpecification",
     "The file specification dictionary for an embedded file shall contain the F and UF keys",
     "a file specification with EF has F and UF", embeddedFileNames},
    {pdfUA1, "7.15", 1, "CosDocument", "Dynamic XFA forms shall not be used",
     "the catalog's NeedsRendering is absent or false", staticXfa},
    {pdfUA1, "7.16", 1, "PDEncryption",
     "The file shall not prevent assistive technology from accessing its content: bit 10 of "
     "the P entry of the encryption dictionary shall be set",
     "bit 10 of P is set when the file is encrypted", accessibilityPermission},
    {pdfUA1, "7.20", 1, "PDFormXObject", "Reference XObjects shall not be used",
     "no form XObject has a Ref entry", noReferenceXObjects},
    {pdfUA1, "7.20", 2, "PDFormXObject",
     "A form XObject that contains marked-content ids shall be painted only once",
     "each form XObject with MCIDs is painted at most once", markedFormsPaintedOnce},
};

} // namespace

RuleTable RuleTables::uaDocument() {
    return rules;
}

} // namespace pelorin::validator
