// The rules of ISO 19005 (PDF/A) that a remediation can break: identification, metadata,
// fonts, encryption, output intent, annotations and actions. Each part cites its own clauses.

#include "validator/rules/RuleTables.h"
#include "validator/rules/SubsetChecks.h"

#include <array>

namespace pelorin::validator {

namespace {

using namespace SubsetChecks;

// The editions cited as the first field of each rule. The digit after the hyphen is the part.
constexpr std::string_view part1 = "ISO 19005-1:2005";
constexpr std::string_view part2 = "ISO 19005-2:2011";
constexpr std::string_view part3 = "ISO 19005-3:2012";
constexpr std::string_view part4 = "ISO 19005-4:2020";

// A PDF/A rule. The PDF/A checks word their own messages: each failure's first argument is the
// whole of the rule's message.
constexpr Rule rule(std::string_view part, std::string_view clause, int testNumber,
                    std::string_view object, std::string_view description, std::string_view test,
                    RuleCheck check) {
    // The message is fixed here, so the tables below leave it out. The tables are constexpr, so
    // each argument, the check function included, has to be a constant expression.
    return {part, clause, testNumber, object, description, test, "%1", check};
}

constexpr std::string_view encryptText = "The keyword Encrypt shall not be used in the trailer "
                                         "dictionary";
// Serves two rules in each table, one for the presence of the metadata and one for its being
// well-formed; their object and test texts tell them apart.
constexpr std::string_view metadataText =
    "The document catalog dictionary shall contain a Metadata stream holding well-formed XMP";
// Names no number, so that all the parts can share it; the test text of each rule gives the number
// where the table serves a single part.
constexpr std::string_view partText =
    "The value of pdfaid:part shall be the part number of ISO 19005 to which the file conforms";
constexpr std::string_view conformanceText =
    "The value of pdfaid:conformance shall be the conformance level to which the file conforms";
constexpr std::string_view prefixText =
    "Properties of the PDF/A identification schema shall use the prefix pdfaid";
constexpr std::string_view fontText = "The font programs for all fonts used for rendering shall "
                                      "be embedded";
// This text and the next belong to separate rules with separate checks, so a file that uses both
// colour spaces is judged on each.
constexpr std::string_view rgbText =
    "DeviceRGB shall only be used if the file has a PDF/A output intent with an RGB profile";
constexpr std::string_view cmykText =
    "DeviceCMYK shall only be used if the file has a PDF/A output intent with a CMYK profile";
// Leaves the types open because they differ by part. The test texts list them: FileAttachment,
// Sound and Movie for PDF/A-1, but 3D, Sound, Screen and Movie for PDF/A-2 and PDF/A-3.
constexpr std::string_view annotationTypeText = "Annotation types not permitted by this part "
                                                "shall not be present";
constexpr std::string_view annotationFlagText =
    "Annotations (except Popup) shall have the Print flag set and the Hidden, Invisible, "
    "NoView and ToggleNoView flags clear";
// As with annotations, the permitted set depends on the part, so the shared text names no types.
constexpr std::string_view actionText = "Action types not permitted by this part shall not be "
                                        "used";
constexpr std::string_view namedText =
    "Named actions other than NextPage, PrevPage, FirstPage and LastPage shall not be used";
constexpr std::string_view catalogActionText =
    "The document catalog dictionary shall not include an AA entry";
// Used only in the table that PDF/A-2 and PDF/A-3 share.
constexpr std::string_view pageActionText = "The page dictionary shall not include an AA entry";

// The strings in a row only describe the rule; the function at its end decides the result, so a
// change to one usually calls for a change to the other. Test numbers count within this table and
// need not agree with those of the public sets: the part number is 6.7.11 test 1 here, but test 2
// in pdfaMetadataChecks.
constexpr Rule pdfa1Rules[] = {
    rule(part1, "6.1.3", 2, "CosTrailer", encryptText, "the trailer has no Encrypt", notEncrypted),
    rule(part1, "6.7.2", 1, "CosDocument", metadataText, "the catalog has Metadata",
         metadataPresent),
    rule(part1, "6.7.2", 2, "MainXMPPackage", metadataText, "the metadata is well-formed XML",
         metadataWellFormed),
    rule(part1, "6.7.11", 1, "PDFAIdentification", partText, "pdfaid:part is 1", pdfaPart),
    rule(part1, "6.7.11", 2, "PDFAIdentification", conformanceText,
         "pdfaid:conformance is the flavour's level", pdfaConformance),
    rule(part1, "6.7.11", 3, "PDFAIdentification", prefixText, "the prefix is pdfaid",
         pdfaPrefixes),
    rule(part1, "6.3.4", 1, "PDFont", fontText, "every font used visibly is embedded",
         fontsEmbedded),
    rule(part1, "6.2.3.3", 1, "PDDeviceRGB", rgbText, "RGB output intent when DeviceRGB is used",
         rgbOutputIntent),
    rule(part1, "6.2.3.3", 2, "PDDeviceCMYK", cmykText,
         "CMYK output intent when DeviceCMYK is used", cmykOutputIntent),
    rule(part1, "6.5.2", 1, "PDAnnot", annotationTypeText,
         "no FileAttachment, Sound or Movie annotation", annotationTypes),
    rule(part1, "6.5.3", 2, "PDAnnot", annotationFlagText, "Print set, concealing flags clear",
         annotationFlags),
    rule(part1, "6.6.1", 1, "PDAction", actionText,
         "no Launch, Sound, Movie, ResetForm, ImportData or JavaScript action", actionTypes),
    rule(part1, "6.6.1", 2, "PDNamedAction", namedText, "named actions are page navigation",
         namedActions),
    rule(part1, "6.6.2", 1, "PDDocumentCatalog", catalogActionText, "the catalog has no AA",
         catalogWithoutAdditionalActions),
};

// PDF/A-2 and PDF/A-3 share their clause numbers; only the standard differs.
constexpr std::array<Rule, 15> pdfa23Rules(std::string_view part) {
    // A function cannot return a plain array, hence std::array; the outer braces are for it and
    // the inner ones for the array it holds. The size 15 is written in the return type and in both
    // constants below, so adding or removing a row means changing all three.
    return {{rule(part, "6.1.3", 2, "CosTrailer", encryptText, "the trailer has no Encrypt",
                  notEncrypted),
             rule(part, "6.6.2.1", 1, "CosDocument", metadataText, "the catalog has Metadata",
                  metadataPresent),
             rule(part, "6.6.2.1", 2, "MainXMPPackage", metadataText,
                  "the metadata is well-formed XML", metadataWellFormed),
             rule(part, "6.6.4", 1, "PDFAIdentification", partText,
                  "pdfaid:part is the part number", pdfaPart),
             rule(part, "6.6.4", 2, "PDFAIdentification", conformanceText,
                  "pdfaid:conformance is the flavour's level", pdfaConformance),
             rule(part, "6.6.4", 3, "PDFAIdentification", prefixText, "the prefix is pdfaid",
                  pdfaPrefixes),
             rule(part, "6.2.11.4.1", 1, "PDFont", fontText, "every font used visibly is embedded",
                  fontsEmbedded),
             rule(part, "6.2.4.3", 2, "PDDeviceRGB", rgbText,
                  "RGB output intent when DeviceRGB is used", rgbOutputIntent),
             rule(part, "6.2.4.3", 3, "PDDeviceCMYK", cmykText,
                  "CMYK output intent when DeviceCMYK is used", cmykOutputIntent),
             rule(part, "6.3.1", 1, "PDAnnot", annotationTypeText,
                  "no 3D, Sound, Screen or Movie annotation", annotationTypes),
             rule(part, "6.3.2", 2, "PDAnnot", annotationFlagText,
                  "Print set, concealing flags clear", annotationFlags),
             rule(part, "6.5.1", 1, "PDAction", actionText, "no action of a forbidden type",
                  actionTypes),
             rule(part, "6.5.1", 2, "PDNamedAction", namedText, "named actions are page navigation",
                  namedActions),
             rule(part, "6.5.2", 1, "PDDocumentCatalog", catalogActionText, "the catalog has no AA",
                  catalogWithoutAdditionalActions),
             rule(part, "6.5.2", 2, "PDPage", pageActionText, "no page has AA",
                  pagesWithoutAdditionalActions)}};
}

// Both tables are computed at compile time from the same rows, so an edit in pdfa23Rules reaches
// PDF/A-2 and PDF/A-3 alike. A rule for just one of them cannot go in there.
constexpr std::array<Rule, 15> pdfa2Rules = pdfa23Rules(part2);
constexpr std::array<Rule, 15> pdfa3Rules = pdfa23Rules(part3);

constexpr Rule pdfa4Rules[] = {
    rule(part4, "6.1.3", 2, "CosTrailer", encryptText, "the trailer has no Encrypt", notEncrypted),
    rule(part4, "6.6.2.1", 1, "CosDocument", metadataText, "the catalog has Metadata",
         metadataPresent),
    rule(part4, "6.6.2.1", 2, "MainXMPPackage", metadataText, "the metadata is well-formed XML",
         metadataWellFormed),
    rule(part4, "6.6.4", 1, "PDFAIdentification", partText, "pdfaid:part is 4", pdfaPart),
    rule(part4, "6.6.4", 2, "PDFAIdentification",
         "The value of pdfaid:rev shall be the four-digit year of the part's edition",
         "pdfaid:rev is four digits", pdfaRevision),
    rule(part4, "6.6.4", 3, "PDFAIdentification", conformanceText,
         "pdfaid:conformance is E or F for those flavours and absent otherwise", pdfaConformance),
    rule(part4, "6.6.4", 4, "PDFAIdentification", prefixText, "the prefix is pdfaid", pdfaPrefixes),
    rule(part4, "6.2.10.4.1", 1, "PDFont", fontText, "every font used visibly is embedded",
         fontsEmbedded),
    rule(part4, "6.2.4.3", 2, "PDDeviceRGB", rgbText, "RGB output intent when DeviceRGB is used",
         rgbOutputIntent),
    rule(part4, "6.2.4.3", 3, "PDDeviceCMYK", cmykText,
         "CMYK output intent when DeviceCMYK is used", cmykOutputIntent),
    rule(part4, "6.3.1", 1, "PDAnnot", annotationTypeText, "no Sound or Movie annotation",
         annotationTypes),
    rule(part4, "6.3.2", 2, "PDAnnot", annotationFlagText, "Print set, concealing flags clear",
         annotationFlags),
    rule(part4, "6.6.1", 1, "PDAction", actionText, "no action of a forbidden type", actionTypes),
    rule(part4, "6.6.1", 2, "PDNamedAction", namedText, "named actions are page navigation",
         namedActions),
};

} // namespace

// One table covers every level of the part. Where the level matters, as in the conformance rule,
// the check works it out from the flavour it is given when it runs.
RuleTable RuleTables::pdfa1() {
    return pdfa1Rules;
}

// Holds the same checks in the same order as the PDF/A-3 table, so results of the two can be
// compared row by row.
RuleTable RuleTables::pdfa2() {
    return pdfa2Rules;
}

RuleTable RuleTables::pdfa3() {
    return pdfa3Rules;
}

// Also covers the E and F flavours, which differ in the conformance value they call for.
RuleTable RuleTables::pdfa4() {
    return pdfa4Rules;
}

} // namespace pelorin::validator
