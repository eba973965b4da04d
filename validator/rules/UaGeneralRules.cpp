// ISO 14289-1, clause 7.1 (general): real content and artifacts, role mapping, and the
// catalog entries every PDF/UA file needs.

#include "validator/rules/RuleSupport.h"
#include "validator/rules/RuleTables.h"

namespace pelorin::validator {

namespace {

using namespace RuleSupport;

// Judges a document already read into CheckedDocument and records the verdicts in the RuleOutcome
// passed in. Control enters through the table that uaGeneral returns: a row pairs the texts of a
// requirement with the function that tests it, which is why the functions share one signature even
// where the flavour goes unused. Some hand over content facts gathered beforehand, some walk
// structure nodes or role map entries, and others look up a catalog entry. They take the document
// as const and keep no state between calls, so none depends on another having run.
void artifactInTagged(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    const ContentFacts& content = document.content();
    // The artifacts come first and those lying inside tagged content second; the other calls of
    // report keep the same order, from the set judged to the part that breaks the rule.
    report(outcome, content.artifacts, content.artifactInTagged);
}

void taggedInArtifact(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    const ContentFacts& content = document.content();
    report(outcome, content.taggedSequences, content.taggedInArtifact);
}

void untaggedContent(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    const ContentFacts& content = document.content();
    report(outcome, content.items, content.untagged);
}

void nonStandardMapped(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    for (const StructureNode& node : document.structure().nodes()) {
        // Standard types get no check, neither a pass nor a failure, so a document that uses only
        // standard types records nothing for this rule.
        if (!RoleMap::isStandard(node.type)) {
            // An element of type Foo without a resolved standardType fails here, and Foo becomes
            // %1 in the message.
            outcome.check(node.standardType.has_value(), node.context, {node.type});
        }
    }
}

// Both role map rules report under this one path, so their entries are told apart by the type in
// the message argument, not by the context.
std::string roleMapContext(const CheckedDocument& document) {
    return document.structure().rootContext() + "/RoleMap[0]";
}

void circularMapping(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    const RoleMap& roleMap = document.structure().roleMap();
    // Goes by role map entries rather than elements, so a circular type is reported even when no
    // element uses it. With A mapped to B and B to A, the loop visits both keys and asks
    // isCircular about each.
    for (const auto& [type, target] : roleMap.entries()) {
        outcome.check(!roleMap.isCircular(type), roleMapContext(document), {type});
    }
}

void standardNotRemapped(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    for (const auto& [type, target] : document.structure().roleMap().entries()) {
        // Only the key decides; the target is not read. An entry from P to P therefore fails,
        // since P is a standard type, while one from Foo to P passes.
        outcome.check(!RoleMap::isStandard(type), roleMapContext(document), {type});
    }
}

void metadataTitle(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    const XmpFacts& xmp = document.xmp();
    outcome.check(xmp.hasTitle, metadataContext(document));
}

void displayDocTitle(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    QPDFObjectHandle preferences = PdfObjects::get(document.catalog(), "/ViewerPreferences");
    std::optional<bool> value = PdfObjects::booleanAt(preferences, "/DisplayDocTitle");
    // Comparing an empty optional with true gives false, so a missing key fails just as an
    // explicit false does. The arguments fill %1 and %2 in order: a ViewerPreferences dictionary
    // without the key yields "ViewerPreferences" and "null".
    outcome.check(value == true, catalogContext(document),
                  {preferences.isDictionary() ? "ViewerPreferences" : "null",
                   value ? (*value ? "true" : "false") : "null"});
}

void structureTree(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    outcome.check(document.structure().present(), catalogContext(document));
}

void suspects(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    QPDFObjectHandle markInfo = PdfObjects::get(document.catalog(), "/MarkInfo");
    // Here absence is acceptable, the reverse of displayDocTitle: an empty optional differs from
    // true, so a missing entry passes and only an explicit true fails. Testing for == false
    // instead would fail files that leave the entry out.
    outcome.check(PdfObjects::booleanAt(markInfo, "/Suspects") != true, catalogContext(document));
}

void metadataPresent(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    QPDFObjectHandle metadata = PdfObjects::get(document.catalog(), "/Metadata");
    // Three conditions feed one check, so a missing stream and a wrong name give the same message.
    // The names are compared without the leading slash that the keys carry.
    outcome.check(metadata.isStream() && PdfObjects::nameAt(metadata, "/Type") == "Metadata" &&
                      PdfObjects::nameAt(metadata, "/Subtype") == "XML",
                  catalogContext(document));
}

void parentEntry(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    for (const StructureNode& node : document.structure().nodes()) {
        // Presence alone is not enough: a P whose value is not a dictionary fails as a missing one
        // does. Whether that parent lists the element among its kids is not tested here.
        outcome.check(PdfObjects::get(node.element, "/P").isDictionary(), node.context);
    }
}

// The condition text in a row stands beside its function as a plain string and nothing here ties
// the two, so a change to one needs the same change in the other. A message with %2 needs a second
// argument from the function.
constexpr Rule uaGeneralRules[] = {
    {pdfUA1, "7.1", 1, "SEMarkedContent",
     "Content marked as Artifact should not be present inside tagged content",
     "tag != 'Artifact' || isTaggedContent == false",
     "Content marked as Artifact is present inside tagged content (parent struct element %1)",
     artifactInTagged},
    {pdfUA1, "7.1", 2, "SEMarkedContent",
     "Tagged content should not be present inside content marked as Artifact",
     "isTaggedContent == false || parentsTags.contains('Artifact') == false",
     "Tagged content (parent struct element %1) is present inside content marked as Artifact",
     taggedInArtifact},
    {pdfUA1, "7.1", 3, "SESimpleContentItem",
     "Content shall be marked as Artifact or tagged as real content",
     "isTaggedContent == true || parentsTags.contains('Artifact') == true",
     "Content is neither marked as Artifact nor tagged as real content", untaggedContent},
    {pdfUA1, "7.1", 4, "CosDocument",
     "Files shall have a Suspects value of false(ISO 32000-1:2008, Table 321)", "Suspects != true",
     "Suspects entry has a value of true", suspects},
    {pdfUA1, "7.1", 5, "SENonStandard",
     "All non-standard structure types shall be mapped to the nearest functionally equivalent "
     "standard type, as defined in ISO 32000-1:2008, 14.8.4, in the role map dictionary of the "
     "structure tree root. This mapping may be indirect; within the role map a non-standard type "
     "can map directly to another non-standard type, but eventually the mapping shall terminate at "
     "a standard type",
     "isNotMappedToStandardType == false",
     "Non-standard structure type %1 is not mapped to a standard type", nonStandardMapped},
    {pdfUA1, "7.1", 6, "PDStructElem", "A circular mapping shall not exist",
     "circularMappingExist != true", "A circular mapping exists for %1 structure type",
     circularMapping},
    {pdfUA1, "7.1", 7, "PDStructElem",
     "Standard tags defined in ISO 32000-1:2008, 14.8.4, shall not be remapped",
     "remappedStandardType == null", "Standard type %1 is remapped", standardNotRemapped},
    {pdfUA1, "7.1", 8, "PDDocument",
     "The Catalog dictionary of a conforming file shall contain the Metadata key whose value is a "
     "metadata stream as defined in ISO 32000-1:2008, 14.3.2. The metadata stream dictionary shall "
     "contain entry Type with value /Metadata and entry Subtype with value /XML",
     "containsMetadata == true",
     "The document catalog dictionary doesn't contain metadata key or metadata stream dictionary "
     "does not contain either entry Type with value /Metadata or entry Subtype with value /XML",
     metadataPresent},
    {pdfUA1, "7.1", 9, "MainXMPPackage",
     "The Metadata stream in the document's catalog dictionary shall contain a dc:title entry, "
     "where dc is the recommended prefix for the Dublin Core metadata schema as defined in the XMP "
     "specification, which clearly identifies the document",
     "dc_title != null", "Metadata stream does not contain dc:title", metadataTitle},
    {pdfUA1, "7.1", 10, "CosDocument",
     "The document catalog dictionary shall include a ViewerPreferences dictionary containing a "
     "DisplayDocTitle key, whose value shall be true",
     "DisplayDocTitle == true",
     "ViewerPreferences dictionary is not present in the document Catalog, or DisplayDocTitle key "
     "is set to false or is not present in the ViewerPreferences dictionary (ViewerPreferences = "
     "%1, DisplayDocTitle = %2)",
     displayDocTitle},
    {pdfUA1, "7.1", 11, "PDDocument",
     "The logical structure of the conforming file shall be described by a structure hierarchy "
     "rooted in the StructTreeRoot entry of the document catalog dictionary, as described in ISO "
     "32000-1:2008, 14.7",
     "containsStructTreeRoot == true",
     "StructTreeRoot entry is not present in the document catalog", structureTree},
    {pdfUA1, "7.1", 12, "PDStructElem",
     "A structure element dictionary shall contain the P (parent) entry according to ISO "
     "32000-1:2008, 14.7.2, Table 355",
     "containsParent == true",
     "A structure element dictionary does not contain the P (parent) entry", parentEntry},
};

} // namespace

RuleTable RuleTables::uaGeneral() {
    // The array has static storage duration, so it remains valid after the return even if
    // RuleTable only refers to it.
    return uaGeneralRules;
}

} // namespace pelorin::validator
