// ISO 14289-1, clause 5 (version identification) and 6 (conforming files: the file header
// and the marked catalog).

#include "validator/Decimal.h"
#include "validator/rules/RuleSupport.h"
#include "validator/rules/RuleTables.h"

namespace pelorin::validator {

namespace {

using namespace RuleSupport;

// Tests what a file says about itself: the identification properties in its XMP metadata, the
// version in its header and the Marked flag in its catalog. The table returned by uaIdentification
// links these functions to their rule texts, and each works from the const document alone, so they
// can run in any order. Presence of the part property is judged separately from its value, so a
// file without it fails the first rule and is passed over by the second.
void identificationPresent(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    const XmpFacts& xmp = document.xmp();
    outcome.check(xmp.uaPart.has_value(), metadataContext(document));
}

// pdfuaid:part is the part of ISO 14289 the flavour checks.
void partValue(const CheckedDocument& document, const Flavour& flavour, RuleOutcome& outcome) {
    const std::optional<XmpProperty>& part = document.xmp().uaPart;
    // Without this guard a missing part would be reported twice, here and by
    // identificationPresent, and the dereferences below would be undefined.
    if (part) {
        // The comparison is between texts, not numbers: " 1 " matches part 1 once trimmed, but
        // "01" does not. The trimmed text is also what the message shows.
        outcome.check(trimmed(part->value) == decimal(flavour.pdfuaPart()),
                      metadataContext(document), {trimmed(part->value)});
    }
}

void partPrefix(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    // The three prefix rules differ only in the property they pass on, which may be empty; what
    // counts as a valid prefix is decided in checkPrefix.
    checkPrefix(document, document.xmp().uaPart, outcome);
}

void amdPrefix(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    checkPrefix(document, document.xmp().uaAmd, outcome);
}

void corrPrefix(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    checkPrefix(document, document.xmp().uaCorr, outcome);
}

void fileHeader(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    std::string version = document.headerVersion();
    // The size test must come first, because it guarantees that index 2 exists. "1.7" passes,
    // "1.10" fails on its size of 4, and "2.0" fails on the prefix.
    bool oneDotN =
        version.size() == 3 && version.starts_with("1.") && version[2] >= '0' && version[2] <= '7';
    // Puts the marker back in front of the version, so 1.10 is reported as %PDF-1.10.
    outcome.check(oneDotN, "root/document[0]", {"%PDF-" + version});
}

void marked(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    QPDFObjectHandle markInfo = PdfObjects::get(document.catalog(), "/MarkInfo");
    std::optional<bool> value = PdfObjects::booleanAt(markInfo, "/Marked");
    // Only a present, true value passes. A MarkInfo dictionary with Marked false reports
    // "MarkInfo" and "false", one without the entry "MarkInfo" and "null".
    outcome.check(value == true, catalogContext(document),
                  {markInfo.isDictionary() ? "MarkInfo" : "null",
                   value ? (*value ? "true" : "false") : "null"});
}

// The texts of the second row name part 1 literally, while partValue takes the number from the
// flavour, so a row for another part needs texts of its own.
constexpr Rule uaIdentificationRules[] = {
    {pdfUA1, "5", 1, "MainXMPPackage",
     "The PDF/UA version and conformance level of a file shall be specified using the PDF/UA "
     "Identification extension schema",
     "containsPDFUAIdentification == true",
     "The document metadata stream doesn't contain PDF/UA Identification Schema",
     identificationPresent},
    {pdfUA1, "5", 2, "PDFUAIdentification",
     "The value of \"pdfuaid:part\" shall be the part number of the International Standard to "
     "which the file conforms",
     "part == 1",
     "The \"part\" property of the PDF/UA Identification Schema is %1 instead of 1 for PDF/UA-1 "
     "conforming file",
     partValue},
    {pdfUA1, "5", 3, "PDFUAIdentification",
     "Property \"part\" of the PDF/UA Identification Schema shall have namespace prefix "
     "\"pdfuaid\"",
     "partPrefix == null || partPrefix == \"pdfuaid\"",
     "Property \"part\" of the PDF/UA Identification Schema has invalid namespace prefix %1",
     partPrefix},
    {pdfUA1, "5", 4, "PDFUAIdentification",
     "Property \"amd\" of the PDF/UA Identification Schema shall have namespace prefix \"pdfuaid\"",
     "amdPrefix == null || amdPrefix == \"pdfuaid\"",
     "Property \"amd\" of the PDF/UA Identification Schema has invalid namespace prefix %1",
     amdPrefix},
    {pdfUA1, "5", 5, "PDFUAIdentification",
     "Property \"corr\" of the PDF/UA Identification Schema shall have namespace prefix "
     "\"pdfuaid\"",
     "corrPrefix == null || corrPrefix == \"pdfuaid\"",
     "Property \"corr\" of the PDF/UA Identification Schema has invalid namespace prefix %1",
     corrPrefix},
    {pdfUA1, "6.1", 1, "CosDocument",
     "The file header shall consist of \"%PDF-1.n\" followed by a single EOL marker, where 'n' is "
     "a single digit number between 0 (30h) and 7 (37h)",
     "/^%PDF-1\\.[0-7]$/.test(header)",
     "File header %1 does not match the pattern %PDF-1.n, where 'n' is a single digit number "
     "between 0 and 7",
     fileHeader},
    {pdfUA1, "6.2", 1, "CosDocument",
     "The document catalog dictionary shall include a MarkInfo dictionary containing an entry, "
     "Marked, whose value shall be true",
     "Marked == true",
     "MarkInfo dictionary is not present in the document catalog, or Marked entry is set to false "
     "or is not present in the MarkInfo dictionary (MarkInfo = %1, Marked = %2)",
     marked},
};

} // namespace

RuleTable RuleTables::uaIdentification() {
    return uaIdentificationRules;
}

} // namespace pelorin::validator
