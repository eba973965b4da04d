// The rules of ISO 19005 (PDF/A) that a remediation can break: identification, metadata,
// fonts, encryption, output intent, annotations and actions. Each part cites its own clauses.

#include "validator/rules/RuleTables.h"
#include "validator/rules/SubsetChecks.h"

#include <array>

namespace pelorin::validator {

namespace {

using namespace SubsetChecks;

constexpr std::string_view part1 = "ISO 19005-1:2005";
constexpr std::string_view part2 = "ISO 19005-2:2011";
constexpr std::string_view part3 = "ISO 19005-3:2012";
constexpr std::string_view part4 = "ISO 19005-4:2020";

// The PDF/A checks word their own messages; each is the whole of the rule's message.
constexpr std::string_view detailed = "%1";

constexpr std::string_view encryptText = "The keyword Encrypt shall not be used in the trailer "
                                         "dictionary";
constexpr std::string_view metadataText =
    "The document catalog dictionary shall contain a Metadata stream holding well-formed XMP";
constexpr std::string_view partText =
    "The value of pdfaid:part shall be the part number of ISO 19005 to which the file conforms";
constexpr std::string_view conformanceText =
    "The value of pdfaid:conformance shall be the conformance level to which the file conforms";
constexpr std::string_view prefixText =
    "Properties of the PDF/A identification schema shall use the prefix pdfaid";
constexpr std::string_view fontText = "The font programs for all fonts used for rendering shall "
                                      "be embedded";
constexpr std::string_view rgbText =
    "DeviceRGB shall only be used if the file has a PDF/A output intent with an RGB profile";
constexpr std::string_view cmykText =
    "DeviceCMYK shall only be used if the file has a PDF/A output intent with a CMYK profile";
constexpr std::string_view annotationTypeText = "Annotation types not permitted by this part "
                                                "shall not be present";
constexpr std::string_view annotationFlagText =
    "Annotations (except Popup) shall have the Print flag set and the Hidden, Invisible, "
    "NoView and ToggleNoView flags clear";
constexpr std::string_view actionText = "Action types not permitted by this part shall not be "
                                        "used";
constexpr std::string_view namedText =
    "Named actions other than NextPage, PrevPage, FirstPage and LastPage shall not be used";
constexpr std::string_view catalogActionText =
    "The document catalog dictionary shall not include an AA entry";
constexpr std::string_view pageActionText = "The page dictionary shall not include an AA entry";

constexpr Rule pdfa1Rules[] = {
    {part1, "6.1.3", 2, "CosTrailer", encryptText, "the trailer has no Encrypt", detailed,
     notEncrypted},
    {part1, "6.7.2", 1, "CosDocument", metadataText, "the catalog has Metadata", detailed,
     metadataPresent},
    {part1, "6.7.2", 2, "MainXMPPackage", metadataText, "the metadata is well-formed XML", detailed,
     metadataWellFormed},
    {part1, "6.7.11", 1, "PDFAIdentification", partText, "pdfaid:part is 1", detailed, pdfaPart},
    {part1, "6.7.11", 2, "PDFAIdentification", conformanceText,
     "pdfaid:conformance is the flavour's level", detailed, pdfaConformance},
    {part1, "6.7.11", 3, "PDFAIdentification", prefixText, "the prefix is pdfaid", detailed,
     pdfaPrefixes},
    {part1, "6.3.4", 1, "PDFont", fontText, "every font used visibly is embedded", detailed,
     fontsEmbedded},
    {part1, "6.2.3.3", 1, "PDDeviceRGB", rgbText, "RGB output intent when DeviceRGB is used",
     detailed, rgbOutputIntent},
    {part1, "6.2.3.3", 2, "PDDeviceCMYK", cmykText, "CMYK output intent when DeviceCMYK is used",
     detailed, cmykOutputIntent},
    {part1, "6.5.2", 1, "PDAnnot", annotationTypeText,
     "no FileAttachment, Sound or Movie annotation", detailed, annotationTypes},
    {part1, "6.5.3", 2, "PDAnnot", annotationFlagText, "Print set, concealing flags clear",
     detailed, annotationFlags},
    {part1, "6.6.1", 1, "PDAction", actionText,
     "no Launch, Sound, Movie, ResetForm, ImportData or JavaScript action", detailed, actionTypes},
    {part1, "6.6.1", 2, "PDNamedAction", namedText, "named actions are page navigation", detailed,
     namedActions},
    {part1, "6.6.2", 1, "PDDocumentCatalog", catalogActionText, "the catalog has no AA", detailed,
     catalogWithoutAdditionalActions},
};

// PDF/A-2 and PDF/A-3 share their clause numbers; only the standard differs.
constexpr std::array<Rule, 15> pdfa23Rules(std::string_view part) {
    return {{{part, "6.1.3", 2, "CosTrailer", encryptText, "the trailer has no Encrypt", detailed,
              notEncrypted},
             {part, "6.6.2.1", 1, "CosDocument", metadataText, "the catalog has Metadata", detailed,
              metadataPresent},
             {part, "6.6.2.1", 2, "MainXMPPackage", metadataText, "the metadata is well-formed XML",
              detailed, metadataWellFormed},
             {part, "6.6.4", 1, "PDFAIdentification", partText, "pdfaid:part is the part number",
              detailed, pdfaPart},
             {part, "6.6.4", 2, "PDFAIdentification", conformanceText,
              "pdfaid:conformance is the flavour's level", detailed, pdfaConformance},
             {part, "6.6.4", 3, "PDFAIdentification", prefixText, "the prefix is pdfaid", detailed,
              pdfaPrefixes},
             {part, "6.2.11.4.1", 1, "PDFont", fontText, "every font used visibly is embedded",
              detailed, fontsEmbedded},
             {part, "6.2.4.3", 2, "PDDeviceRGB", rgbText,
              "RGB output intent when DeviceRGB is used", detailed, rgbOutputIntent},
             {part, "6.2.4.3", 3, "PDDeviceCMYK", cmykText,
              "CMYK output intent when DeviceCMYK is used", detailed, cmykOutputIntent},
             {part, "6.3.1", 1, "PDAnnot", annotationTypeText,
              "no 3D, Sound, Screen or Movie annotation", detailed, annotationTypes},
             {part, "6.3.2", 2, "PDAnnot", annotationFlagText, "Print set, concealing flags clear",
              detailed, annotationFlags},
             {part, "6.5.1", 1, "PDAction", actionText, "no action of a forbidden type", detailed,
              actionTypes},
             {part, "6.5.1", 2, "PDNamedAction", namedText, "named actions are page navigation",
              detailed, namedActions},
             {part, "6.5.2", 1, "PDDocumentCatalog", catalogActionText, "the catalog has no AA",
              detailed, catalogWithoutAdditionalActions},
             {part, "6.5.2", 2, "PDPage", pageActionText, "no page has AA", detailed,
              pagesWithoutAdditionalActions}}};
}

constexpr std::array<Rule, 15> pdfa2Rules = pdfa23Rules(part2);
constexpr std::array<Rule, 15> pdfa3Rules = pdfa23Rules(part3);

constexpr Rule pdfa4Rules[] = {
    {part4, "6.1.3", 2, "CosTrailer", encryptText, "the trailer has no Encrypt", detailed,
     notEncrypted},
    {part4, "6.6.2.1", 1, "CosDocument", metadataText, "the catalog has Metadata", detailed,
     metadataPresent},
    {part4, "6.6.2.1", 2, "MainXMPPackage", metadataText, "the metadata is well-formed XML",
     detailed, metadataWellFormed},
    {part4, "6.6.4", 1, "PDFAIdentification", partText, "pdfaid:part is 4", detailed, pdfaPart},
    {part4, "6.6.4", 2, "PDFAIdentification",
     "The value of pdfaid:rev shall be the four-digit year of the part's edition",
     "pdfaid:rev is four digits", detailed, pdfaRevision},
    {part4, "6.6.4", 3, "PDFAIdentification", conformanceText,
     "pdfaid:conformance is E or F for those flavours and absent otherwise", detailed,
     pdfaConformance},
    {part4, "6.6.4", 4, "PDFAIdentification", prefixText, "the prefix is pdfaid", detailed,
     pdfaPrefixes},
    {part4, "6.2.10.4.1", 1, "PDFont", fontText, "every font used visibly is embedded", detailed,
     fontsEmbedded},
    {part4, "6.2.4.3", 2, "PDDeviceRGB", rgbText, "RGB output intent when DeviceRGB is used",
     detailed, rgbOutputIntent},
    {part4, "6.2.4.3", 3, "PDDeviceCMYK", cmykText, "CMYK output intent when DeviceCMYK is used",
     detailed, cmykOutputIntent},
    {part4, "6.3.1", 1, "PDAnnot", annotationTypeText, "no Sound or Movie annotation", detailed,
     annotationTypes},
    {part4, "6.3.2", 2, "PDAnnot", annotationFlagText, "Print set, concealing flags clear",
     detailed, annotationFlags},
    {part4, "6.6.1", 1, "PDAction", actionText, "no action of a forbidden type", detailed,
     actionTypes},
    {part4, "6.6.1", 2, "PDNamedAction", namedText, "named actions are page navigation", detailed,
     namedActions},
};

} // namespace

RuleTable RuleTables::pdfa1() {
    return pdfa1Rules;
}

RuleTable RuleTables::pdfa2() {
    return pdfa2Rules;
}

RuleTable RuleTables::pdfa3() {
    return pdfa3Rules;
}

RuleTable RuleTables::pdfa4() {
    return pdfa4Rules;
}

} // namespace pelorin::validator
