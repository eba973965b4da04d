// ISO 14289-1, clause 7.1 (general): real content and artifacts, role mapping, and the
// catalog entries every PDF/UA file needs.

#include "validator/rules/RuleSupport.h"
#include "validator/rules/RuleTables.h"

namespace pelorin::validator {

namespace {

using namespace RuleSupport;

void artifactInTagged(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    const ContentFacts& content = document.content();
    report(outcome, content.artifacts, content.artifactInTagged,
           "Content marked as Artifact is inside tagged content");
}

void taggedInArtifact(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    const ContentFacts& content = document.content();
    report(outcome, content.taggedSequences, content.taggedInArtifact,
           "Tagged content is inside content marked as Artifact");
}

void untaggedContent(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    const ContentFacts& content = document.content();
    report(outcome, content.items, content.untagged,
           "Content is neither marked as Artifact nor tagged as real content");
}

void nonStandardMapped(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    for (const StructureNode& node : document.structure().nodes()) {
        if (!RoleMap::isStandard(node.type)) {
            outcome.check(node.standardType.has_value(), node.context,
                          "The non-standard structure type " + node.type +
                              " is not mapped to a standard type");
        }
    }
}

std::string roleMapContext(const CheckedDocument& document) {
    return document.structure().rootContext() + "/RoleMap[0]";
}

void circularMapping(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    const RoleMap& roleMap = document.structure().roleMap();
    for (const auto& [type, target] : roleMap.entries()) {
        outcome.check(!roleMap.isCircular(type), roleMapContext(document),
                      "The role mapping of " + type + " is circular");
    }
}

void standardNotRemapped(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    for (const auto& [type, target] : document.structure().roleMap().entries()) {
        outcome.check(!RoleMap::isStandard(type), roleMapContext(document),
                      "The standard structure type " + type + " is remapped to " +
                          target.value_or("a value that is not a name"));
    }
}

void marked(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    QPDFObjectHandle markInfo = PdfObjects::get(document.catalog(), "/MarkInfo");
    outcome.check(PdfObjects::booleanAt(markInfo, "/Marked") == true, catalogContext(document),
                  "The catalog's MarkInfo dictionary does not have Marked set to true");
}

void metadataTitle(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    const XmpFacts& xmp = document.xmp();
    outcome.check(xmp.hasTitle, metadataContext(document),
                  xmp.present ? "The XMP metadata has no dc:title entry"
                              : "The catalog has no XMP metadata stream");
}

void displayDocTitle(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    QPDFObjectHandle preferences = PdfObjects::get(document.catalog(), "/ViewerPreferences");
    outcome.check(PdfObjects::booleanAt(preferences, "/DisplayDocTitle") == true,
                  catalogContext(document),
                  "The ViewerPreferences dictionary does not have DisplayDocTitle set to true");
}

void structureTree(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    outcome.check(document.structure().present(), catalogContext(document),
                  "The catalog has no StructTreeRoot");
}

void suspects(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    QPDFObjectHandle markInfo = PdfObjects::get(document.catalog(), "/MarkInfo");
    outcome.check(PdfObjects::booleanAt(markInfo, "/Suspects") != true, catalogContext(document),
                  "The catalog's MarkInfo dictionary has Suspects set to true");
}

constexpr Rule rules[] = {
    {pdfUA1, "7.1", 1, "SEMarkedContent",
     "Content marked as Artifact shall not be present inside tagged content",
     "no Artifact marked-content sequence lies inside a sequence with an MCID", artifactInTagged},
    {pdfUA1, "7.1", 2, "SEMarkedContent",
     "Tagged content shall not be present inside content marked as Artifact",
     "no marked-content sequence with an MCID lies inside an Artifact sequence", taggedInArtifact},
    {pdfUA1, "7.1", 3, "SEContentItem",
     "Content shall be marked as Artifact or tagged as real content",
     "every text, path, image and shading operator lies in an Artifact sequence or in a "
     "sequence whose MCID belongs to a structure element",
     untaggedContent},
    {pdfUA1, "7.1", 5, "PDStructElem",
     "All non-standard structure types shall be mapped to a standard type",
     "the role map leads every non-standard type to a standard type", nonStandardMapped},
    {pdfUA1, "7.1", 6, "PDStructTreeRoot", "The role mapping shall not be circular",
     "following the role map from any entry never returns to a type already passed",
     circularMapping},
    {pdfUA1, "7.1", 7, "PDStructTreeRoot", "Standard structure types shall not be remapped",
     "no standard structure type is a key of the role map", standardNotRemapped},
    {pdfUA1, "7.1", 8, "CosDocument",
     "The document catalog dictionary shall include a MarkInfo dictionary with a Marked entry "
     "set to true",
     "MarkInfo/Marked is true", marked},
    {pdfUA1, "7.1", 9, "MainXMPPackage",
     "The Metadata stream in the document's catalog dictionary shall contain a dc:title entry",
     "the XMP metadata holds a non-empty dc:title", metadataTitle},
    {pdfUA1, "7.1", 10, "CosDocument",
     "The document catalog dictionary shall include a ViewerPreferences dictionary containing "
     "a DisplayDocTitle key with the value true",
     "ViewerPreferences/DisplayDocTitle is true", displayDocTitle},
    {pdfUA1, "7.1", 11, "CosDocument",
     "The logical structure of the conforming file shall be described by a structure hierarchy "
     "rooted in the StructTreeRoot entry of the document catalog dictionary",
     "the catalog has a StructTreeRoot dictionary", structureTree},
    {pdfUA1, "7.1", 12, "CosDocument",
     "The Suspects entry of the MarkInfo dictionary shall not be true",
     "MarkInfo/Suspects is absent or false", suspects},
};

} // namespace

RuleTable RuleTables::uaGeneral() {
    return rules;
}

} // namespace pelorin::validator
