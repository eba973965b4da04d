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
    // If neither /D nor /Configs holds a usable dictionary the list stays empty, and the two rules
    // built on it then check nothing for this document.
    QPDFObjectHandle properties = PdfObjects::get(document.catalog(), "/OCProperties");
    std::string context = catalogContext(document) + "/OCProperties[0]";
    std::vector<FoundObject> configurations;
    QPDFObjectHandle standard = PdfObjects::get(properties, "/D");
    if (standard.isDictionary()) {
        // The default configuration goes in first, followed by those of /Configs in array order,
        // so results come out in that order. Each entry carries its own path because the callers
        // no longer know where a dictionary came from.
        configurations.push_back(
            {standard, context + "/D" + PdfObjects::label(standard, "PDOCConfig")});
    }
    QPDFObjectHandle others = PdfObjects::get(properties, "/Configs");
    if (others.isArray()) {
        int count = others.getArrayNItems();
        for (int index = 0; index < count; ++index) {
            QPDFObjectHandle configuration = others.getArrayItem(index);
            // Entries that are not dictionaries are dropped, but the index still counts them, so
            // the path names the real position in the file. If item 0 is null and item 1 a
            // dictionary, the one found is reported as /Configs[1].
            if (configuration.isDictionary()) {
                configurations.push_back(
                    {configuration, context + "/Configs[" + decimal(index) + "]" +
                                        PdfObjects::label(configuration, "PDOCConfig")});
            }
        }
    }
    return configurations;
}

// Goes through the same list as configurationWithoutAS, so both rules judge exactly the same
// dictionaries. A /Name that is present but empty fails just as a missing one does.
void configurationName(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    for (const FoundObject& found : contentConfigurations(document)) {
        outcome.check(isNonEmptyText(PdfObjects::get(found.object, "/Name")), found.context);
    }
}

void configurationWithoutAS(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    for (const FoundObject& found : contentConfigurations(document)) {
        // The mere presence of /AS fails the check, and its content plays no part.
        outcome.check(!PdfObjects::has(found.object, "/AS"), found.context);
    }
}

void embeddedFileNames(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    for (const FoundObject& found : document.objects().embeddedFileSpecifications) {
        std::optional<std::string> file = PdfObjects::textAt(found.object, "/F");
        std::optional<std::string> unicodeFile = PdfObjects::textAt(found.object, "/UF");
        // Both names must be present and non-empty, and one good name does not make up for the
        // other. The message keeps the two failures apart: a missing entry appears as "null", an
        // empty one as an empty text. The order, /F and then /UF, follows %1 and %2 in the
        // message.
        outcome.check(file && !file->empty() && unicodeFile && !unicodeFile->empty(), found.context,
                      {file.value_or("null"), unicodeFile.value_or("null")});
    }
}

void staticXfa(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    // Comparing with "!= true" lets everything but a true value pass, an explicit false included.
    // The result is a single check for the whole document, reported at the catalog.
    outcome.check(PdfObjects::booleanAt(document.catalog(), "/NeedsRendering") != true,
                  catalogContext(document));
}

void accessibilityPermission(const CheckedDocument& document, const Flavour&,
                             RuleOutcome& outcome) {
    QPDFObjectHandle encryption = PdfObjects::get(document.trailer(), "/Encrypt");
    // A file without an encryption dictionary is not encrypted, so the rule does not apply and
    // nothing is checked.
    if (!encryption.isDictionary()) {
        return;
    }
    std::optional<long long> permissions = PdfObjects::integerAt(encryption, "/P");
    // Bit positions in /P are counted from 1, so the 10th bit is 1 << 9, or 512. /P is usually a
    // negative number: -3904 has this bit clear and fails with the arguments "-3904" and "0",
    // while -3392, which is 512 more, has it set and passes. A missing /P fails too, and both
    // arguments are then "null".
    outcome.check(permissions && (*permissions & (1 << 9)) != 0,
                  "root/document[0]/trailer[0]/Encrypt[0]" +
                      PdfObjects::label(encryption, "PDEncryption"),
                  {permissions ? decimal(*permissions) : "null",
                   permissions ? decimal((*permissions >> 9) & 1) : "null"});
}

void noReferenceXObjects(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    for (const FoundObject& found : document.objects().referenceXObjects) {
        // The list holds nothing but the forbidden objects, so each one is a failure outright and
        // there is no condition to test. A document without them reports nothing here.
        outcome.fail(found.context);
    }
}

void markedFormsPaintedOnce(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    for (const auto& [id, use] : document.content().forms) {
        // Forms without marked content identifiers may be painted as often as wanted. With them,
        // every further use would repeat the same identified content, which then could not have
        // one place in the structure. A count of 0 or 1 passes, 2 or more fails.
        if (use.hasMarkedContentIds) {
            outcome.check(use.uses <= 1, use.context);
        }
    }
}

// Only embeddedFileNames and accessibilityPermission pass message arguments, and only their
// messages contain %1 and %2. Adding a placeholder to another entry requires its function to
// supply the value.
constexpr Rule uaDocumentRules[] = {
    {pdfUA1, "7.10", 1, "PDOCConfig",
     "Each optional content configuration dictionary that forms the value of the D key, or that is "
     "an element in the array that forms the value of the Configs key in the OCProperties "
     "dictionary, shall contain the Name key",
     "Name != null && Name.length() > 0",
     "Missing or empty Name entry of the optional content configuration dictionary",
     configurationName},
    {pdfUA1, "7.10", 2, "PDOCConfig",
     "The AS key shall not appear in any optional content configuration dictionary", "AS == null",
     "AS key is present in the optional content configuration dictionary", configurationWithoutAS},
    {pdfUA1, "7.11", 1, "CosFileSpecification",
     "The file specification dictionary for an embedded file shall contain the non-empty F and UF "
     "keys",
     "containsEF == false || (F != null && F != '' && UF != null && UF != '')",
     "The file specification dictionary for an embedded file does not contain either F or UF key "
     "or at least one of the keys is empty (F = %1, UF = %2)",
     embeddedFileNames},
    {pdfUA1, "7.15", 1, "PDAcroForm", "Dynamic XFA forms shall not be used",
     "dynamicRender != 'required'", "Dynamic XFA forms is present", staticXfa},
    {pdfUA1, "7.16", 1, "PDEncryption",
     "An encrypted conforming file shall contain a P key in its encryption dictionary (ISO "
     "32000-1:2008, 7.6.3.2, Table 21). The 10th bit position of the P key shall be true",
     "P != null && (P & 512) == 512",
     "The file is encrypted but does not contain a P entry in its encryption dictionary or the "
     "file is encrypted and does contain a P entry, but the 10th bit position of the P entry is "
     "false (P = %1, 10th bit = %2)",
     accessibilityPermission},
    {pdfUA1, "7.20", 1, "PDXForm", "A conforming file shall not contain any reference XObjects",
     "containsRef == false",
     "The document contains a reference XObject (Ref key in the form XObject dictionary)",
     noReferenceXObjects},
    {pdfUA1, "7.20", 2, "PDXForm",
     "The content of Form XObjects shall be incorporated into structure elements according to ISO "
     "32000-1:2008, 14.7.2",
     "isUniqueSemanticParent == true",
     "Form XObject contains MCIDs and is referenced more than once", markedFormsPaintedOnce},
};

} // namespace

// Gives access to the table while the check functions themselves stay private to the unnamed
// namespace. The array lives as long as the program.
RuleTable RuleTables::uaDocument() {
    return uaDocumentRules;
}

} // namespace pelorin::validator
