// ISO 14289-1, clause 5 (version identification) and 6.2 (conforming files).

#include "validator/rules/RuleSupport.h"
#include "validator/rules/RuleTables.h"

namespace pelorin::validator {

namespace {

using namespace RuleSupport;

void identificationPresent(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    const XmpFacts& xmp = document.xmp();
    outcome.check(xmp.uaPart.has_value(), metadataContext(document),
                  xmp.present ? "The XMP metadata has no PDF/UA identification (pdfuaid:part)"
                              : "The catalog has no XMP metadata stream");
}

void partValue(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    const std::optional<XmpProperty>& part = document.xmp().uaPart;
    if (part) {
        outcome.check(trimmed(part->value) == "1", metadataContext(document),
                      "pdfuaid:part is " + trimmed(part->value) + " instead of 1");
    }
}

void checkPrefix(const CheckedDocument& document, const std::optional<XmpProperty>& property,
                 std::string_view name, RuleOutcome& outcome) {
    if (property) {
        outcome.check(property->prefix == "pdfuaid", metadataContext(document),
                      "The property " + std::string(name) + " of the PDF/UA identification has " +
                          "the namespace prefix '" + property->prefix + "' instead of 'pdfuaid'");
    }
}

void partPrefix(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    checkPrefix(document, document.xmp().uaPart, "part", outcome);
}

void amdPrefix(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    checkPrefix(document, document.xmp().uaAmd, "amd", outcome);
}

void corrPrefix(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    checkPrefix(document, document.xmp().uaCorr, "corr", outcome);
}

void pdfVersion(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    std::string version = document.headerVersion();
    outcome.check(version.starts_with("1."), "root/document[0]",
                  "The file header declares PDF " + version + ", not a version of ISO 32000-1");
}

constexpr Rule rules[] = {
    {pdfUA1, "5", 1, "MainXMPPackage",
     "The PDF/UA version and conformance level of a file shall be specified using the PDF/UA "
     "Identification extension schema",
     "the catalog's XMP metadata holds pdfuaid:part", identificationPresent},
    {pdfUA1, "5", 2, "PDFUAIdentification",
     "The value of pdfuaid:part shall be the part number of the International Standard to "
     "which the file conforms",
     "pdfuaid:part is 1", partValue},
    {pdfUA1, "5", 3, "PDFUAIdentification",
     "Property 'part' of the PDF/UA Identification Schema shall have the namespace prefix "
     "'pdfuaid'",
     "the prefix of pdfuaid:part is pdfuaid", partPrefix},
    {pdfUA1, "5", 4, "PDFUAIdentification",
     "Property 'amd' of the PDF/UA Identification Schema shall have the namespace prefix "
     "'pdfuaid'",
     "the prefix of pdfuaid:amd, when present, is pdfuaid", amdPrefix},
    {pdfUA1, "5", 5, "PDFUAIdentification",
     "Property 'corr' of the PDF/UA Identification Schema shall have the namespace prefix "
     "'pdfuaid'",
     "the prefix of pdfuaid:corr, when present, is pdfuaid", corrPrefix},
    {pdfUA1, "6.2", 1, "CosDocument",
     "A conforming file shall be a PDF file as specified by ISO 32000-1",
     "the file header declares a PDF 1.n version", pdfVersion},
};

} // namespace

RuleTable RuleTables::uaIdentification() {
    return rules;
}

} // namespace pelorin::validator
