// The rules of ISO 14289-2 (PDF/UA-2) that a remediation can break: identification, metadata,
// fonts, encryption and annotations. Clause 5 is the identification; the other
// requirements are cited under clause 8, the file requirements of the part.

#include "validator/rules/RuleTables.h"
#include "validator/rules/SubsetChecks.h"

namespace pelorin::validator {

namespace {

using namespace SubsetChecks;

constexpr std::string_view pdfUA2 = "ISO 14289-2:2024";

constexpr Rule rules[] = {
    {pdfUA2, "5", 1, "PDFUAIdentification",
     "The PDF/UA version shall be identified with pdfuaid:part 2 in the XMP metadata",
     "pdfuaid:part is 2 with the prefix pdfuaid", uaPart},
    {pdfUA2, "5", 2, "PDFUAIdentification",
     "The revision year of PDF/UA-2 shall be identified with pdfuaid:rev",
     "pdfuaid:rev is four digits", uaRevision},
    {pdfUA2, "8", 1, "CosDocument",
     "The document catalog dictionary shall contain a Metadata stream", "the catalog has Metadata",
     metadataPresent},
    {pdfUA2, "8", 2, "MainXMPPackage", "The Metadata stream shall contain a dc:title entry",
     "the metadata holds a non-empty dc:title", metadataTitle},
    {pdfUA2, "8", 3, "PDFont",
     "The font programs for all fonts used for rendering shall be embedded",
     "every font used visibly is embedded", fontsEmbedded},
    {pdfUA2, "8", 4, "PDEncryption",
     "Encryption shall not prevent assistive technology from accessing the content",
     "bit 10 of P is set when the file is encrypted", accessibilityPermitted},
    {pdfUA2, "8", 5, "PDAnnot",
     "Annotations other than Popup shall be enclosed in the logical structure",
     "a structure element holds each annotation", annotationsTagged},
};

} // namespace

RuleTable RuleTables::ua2() {
    return rules;
}

} // namespace pelorin::validator
