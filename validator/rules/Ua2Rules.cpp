// The rules of ISO 14289-2 (PDF/UA-2) on identification, structure, language, fonts and
// metadata (annotations and forms: Ua2AnnotationRules.cpp). Where a rule states the condition of a
// PDF/UA-1 rule, its row names that rule and shares its check; the other checks are PDF/UA-2's own.

#include "validator/rules/RuleSupport.h"
#include "validator/rules/RuleTables.h"

#include <vector>

namespace pelorin::validator {

namespace {

using namespace RuleSupport;
using RuleTables::sameAs;

// A row that states the condition of the PDF/UA-1 rule `ua1` under its own clause and test
// number: that rule's object, test, message and check, with this description.
Rule restated(std::string_view clause, int test, std::string_view description, const Rule& ua1) {
    // The values follow the member order of Rule: flavour, clause, test number, object,
    // description, test, message, check. Since the message comes from the PDF/UA-1 rule together
    // with its check, its placeholders still fit the arguments the check passes. A row that needs
    // another message or test text is written out in full in the table and takes just the check,
    // and then the new message must keep the meaning of %1, %2 and so on.
    return {pdfUA2, clause, test, ua1.object, description, ua1.test, ua1.message, ua1.check};
}

// The same, with the PDF/UA-1 rule's description too.
Rule restated(std::string_view clause, int test, const Rule& ua1) {
    // The overloads differ in the number of arguments, so this call goes to the four-argument form
    // above and cannot recurse. Use this form when the wording of the two standards agrees, as for
    // the rows of clause 6.2 and 8.7.
    return restated(clause, test, ua1.description, ua1);
}

// Like the other checks in this file, this takes a Flavour it does not use, because Rule stores
// all checks with one signature. The checks shared with PDF/UA-1 are called through that same
// signature.
void revisionPrefix(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    // The property is handed over as an optional, so the helper can tell a missing rev from one
    // with a wrong prefix. According to the test text of the row a missing rev is no failure here;
    // its absence is dealt with by revisionYear.
    checkPrefix(document, document.xmp().uaRev, outcome);
}

// Runs for each document, with or without a rev property. It is separate from revisionPrefix so
// that a wrong prefix and a wrong value are reported under their own test numbers.
void revisionYear(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    const std::optional<XmpProperty>& revision = document.xmp().uaRev;
    // White space around the value is removed before the test, so " 2024 " is judged as 2024. A
    // missing property gives an empty string, which goes through the same year test instead of
    // being skipped.
    std::string year = revision ? trimmed(revision->value) : "";
    // The message distinguishes two cases that look the same in year: a missing property is shown
    // as "null", a present but blank one as an empty value. Otherwise the trimmed value is shown,
    // not the text as written in the metadata.
    outcome.check(isYear(year), metadataContext(document), {revision ? year : "null"});
}

// Judges the children of the tree root by their standard types. A root child with a custom tag
// that is role mapped to Document therefore counts as Document.
void singleDocumentRoot(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    const StructureTree& tree = document.structure();
    // Without a structure tree nothing is recorded here. That the tree has to exist is the subject
    // of the row for clause 8.2.1, test 1, so a file without tags is not reported a second time
    // under this clause.
    if (!tree.present()) {
        return;
    }
    // Holds indices into tree.nodes(), not the nodes themselves, hence the lookup below.
    const std::vector<int>& top = tree.topLevel();
    // The size is tested first, so top[0] is read only when there is exactly one entry; swapping
    // the operands would read past the end of an empty list. Both parts matter: two Document
    // elements fail by number, and a single Part fails by type.
    bool single = top.size() == 1 &&
                  standardType(tree.nodes()[static_cast<std::size_t>(top[0])]) == "Document";
    // Lists the types of all root children joined with commas, so that a failure shows what is
    // there. A root with a Document and a Part beside it gives "Document,Part".
    std::string types = standardTypes(document, top, ',');
    // The argument completes the sentence "The structure tree root contains %1 element(s)", which
    // is why an empty root is given as "no" and not as an empty string or 0.
    outcome.check(single, tree.rootContext(), {types.empty() ? "no" : types});
}

// The type H is unacceptable wherever it occurs, which is why the test text of its row is the
// constant false. The shared helper does the search and reports into outcome; the row's message
// has no placeholders to fill.
void noStrongHeadings(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    forbiddenElement(document, "H", outcome);
}

void catalogLanguage(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    // One check for the whole document, placed at the catalog, as the clause asks for a default
    // language and not for one on each element. Whether the value is a proper language tag is a
    // separate question, handled by the row for clause 8.4.4, test 2.
    outcome.check(hasCatalogLanguage(document), catalogContext(document));
}

void noXfa(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    // The lookup starts at the catalog, because the interactive form belongs to the document as a
    // whole and not to a page or a field.
    QPDFObjectHandle form = PdfObjects::get(document.catalog(), "/AcroForm");
    // A document without an interactive form has nowhere to keep XFA, so it records neither a pass
    // nor a failure. The same goes for an AcroForm entry that is not a dictionary.
    if (form.isDictionary()) {
        // The presence of the key is enough to fail, whatever it holds. The context is the
        // catalog's path extended by a step for the form, so a report points at the AcroForm
        // dictionary and not just at the catalog.
        outcome.check(!PdfObjects::has(form, "/XFA"), catalogContext(document) + "/AcroForm[0]");
    }
}

// Rows come in three forms. A restated row with a description changes the wording alone, a
// restated row without one takes over everything but clause and test number, and a row in braces
// sets its own texts and either borrows a check with sameAs(...).check or names a function above.
// The clause and test given to sameAs are those of PDF/UA-1 and often differ from the row's own:
// 8.2.1 test 1 here is 7.1 test 11 there.
const std::vector<Rule>& ua2Rules() {
    // Built on the first call and kept until the program ends. Building it calls sameAs for most
    // rows, so the PDF/UA-1 rules have to be available at that moment. Nothing reached from sameAs
    // may call ua2Rules in turn, because entering the initialization of a local static again while
    // it is running is undefined behaviour.
    static const std::vector<Rule> table = {
        restated("5", 1,
                 "The PDF/UA version of a file shall be specified in the value of the Metadata "
                 "entry in the document catalog using the PDF/UA identification schema",
                 sameAs("5", 1)),
        {pdfUA2, "5", 2, "PDFUAIdentification",
         "The value of \"pdfuaid:part\" shall be the part number of the International Standard to "
         "which the file conforms",
         "part == 2",
         "The \"part\" property of the PDF/UA Identification Schema is %1 instead of 2 for "
         "PDF/UA-2 conforming file",
         sameAs("5", 2).check},
        restated("5", 3, sameAs("5", 3)),
        {pdfUA2, "5", 4, "PDFUAIdentification",
         "Property \"rev\" of the PDF/UA Identification Schema shall have namespace prefix "
         "\"pdfuaid\"",
         "revPrefix == null || revPrefix == \"pdfuaid\"",
         "Property \"rev\" of the PDF/UA Identification Schema has invalid namespace prefix %1",
         revisionPrefix},
        {pdfUA2, "5", 5, "PDFUAIdentification",
         "The value of \"pdfuaid:rev\" shall be the four digit year", "/^\\d{4}$/.test(rev)",
         "The value of \"pdfuaid:rev\" (%1) is not the four digit year", revisionYear},
        restated("6.2", 1, sameAs("6.2", 1)),
        restated("8.2.1", 1,
                 "The logical structure of the conforming file shall be described by a structure "
                 "hierarchy rooted in the StructTreeRoot entry of the document catalog dictionary, "
                 "as described in ISO 32000-2:2020, 14.7",
                 sameAs("7.1", 11)),
        restated("8.2.1", 2,
                 "A structure element dictionary shall contain the P (parent) entry according to "
                 "ISO 32000-2:2020, 14.7.2, Table 323",
                 sameAs("7.1", 12)),
        restated("8.2.2", 1, "Content that is not considered real shall be an artifact",
                 sameAs("7.1", 3)),
        restated("8.2.4", 1,
                 "All structure elements shall belong to, or be role mapped to, at least one of "
                 "the following namespaces specified in ISO 32000-2:2020, 14.8.6: — the PDF 1.7 "
                 "namespace; — the PDF 2.0 namespace; — the MathML namespace",
                 sameAs("7.1", 5)),
        {pdfUA2, "8.2.4", 4, "SENonStandard",
         "All structure elements shall belong to, or be role mapped to, at least one of the "
         "following namespaces specified in ISO 32000-2:2020, 14.8.6: — the PDF 1.7 namespace; — "
         "the PDF 2.0 namespace; — the MathML namespace",
         "remappedStandardType == null",
         "The standard structure type %1 is remapped to a non-standard type",
         sameAs("7.1", 7).check},
        {pdfUA2, "8.2.5.2", 1, "PDStructTreeRoot",
         "The structure tree root shall contain a single Document structure element as its only "
         "child, as specified in ISO 32000-2:2020, Annex L and ISO/TS 32005",
         "kidsStandardTypes == 'Document'",
         "The structure tree root contains %1 element(s) instead of a single Document structure "
         "element",
         singleDocumentRoot},
        {pdfUA2, "8.2.5.12", 1, "SEH", "Conforming files shall not use the H structure type",
         "false", "Document uses H structure type", noStrongHeadings},
        restated(
            "8.2.5.26", 1,
            "Tables shall be regular. A table cell shall not have intersection with other cells",
            sameAs("7.2", 15)),
        {pdfUA2, "8.2.5.26", 2, "SETable",
         "Tables shall be regular. Row groupings formed by THead, TBody and TFoot structure "
         "elements shall be regular. Table columns shall have the same number of rows (taking into "
         "account row spans) in table and each row groupings formed by THead, TBody and TFoot "
         "structure elements",
         "numberOfColumnWithWrongRowSpan == null",
         "Columns 1 and %1 span different number of rows in table, or within one of row groupings "
         "formed by THead, TBody and TFoot structure elements",
         sameAs("7.2", 41).check},
        restated("8.2.5.26", 3,
                 "Tables shall be regular. Table rows shall have the same number of columns "
                 "(taking into account column spans)",
                 sameAs("7.2", 42)),
        restated("8.2.5.26", 4,
                 "Tables shall be regular. Table rows shall have the same number of columns "
                 "(taking into account column spans)",
                 sameAs("7.2", 43)),
        restated("8.2.5.26", 5,
                 "When a table contains header cells, that table shall provide sufficient semantic "
                 "information to allow accurate determination of which of its table header cells "
                 "(structure element TH) pertain to other cells as specified in ISO 32000-2:2020, "
                 "14.8.5.7",
                 sameAs("7.5", 1)),
        restated("8.2.5.26", 6,
                 "When a table contains header cells, that table shall provide sufficient semantic "
                 "information to allow accurate determination of which of its table header cells "
                 "(structure element TH) pertain to other cells as specified in ISO 32000-2:2020, "
                 "14.8.5.7",
                 sameAs("7.5", 2)),
        {pdfUA2, "8.2.5.28.2", 1, "SEFigure",
         "A Figure structure element shall have at least one of the following properties: a) an "
         "alternate description (Alt property), as specified in ISO 32000-2:2020, 14.9.3; b) a "
         "replacement text (ActualText property) that represents the content enclosed by the "
         "Figure structure element",
         "Alt != null || ActualText != null",
         "Figure structure element neither has an alternate description nor a replacement text",
         sameAs("7.3", 1).check},
        {pdfUA2, "8.4.4", 1, "PDDocument",
         "The default natural language for content and text strings shall be specified using the "
         "Lang entry, with a non-empty value, in the catalog dictionary",
         "containsLang == true", "Catalog dictionary does not contain Lang entry", catalogLanguage},
        restated(
            "8.4.4", 2,
            "If the Lang entry is present in the document's Catalog dictionary or in a structure "
            "element dictionary or property list, its value shall be a language identifier as "
            "described in ISO 32000-2:2020, 14.9.2. A language identifier shall be a Language-Tag "
            "as defined in RFC 3066, Tags for the Identification of Languages",
            sameAs("7.2", 29)),
        restated(
            "8.4.5.3.1", 1,
            "For any given composite (Type 0) font within a conforming file, the CIDSystemInfo "
            "entry in its CIDFont dictionary and its Encoding dictionary shall have the following "
            "relationship: - If the Encoding key in the Type 0 font dictionary has a value of "
            "Identity-H or Identity-V, then any values for the Registry, Ordering, and Supplement "
            "keys may be used in the CIDSystemInfo dictionary of the CIDFont. - Otherwise the "
            "corresponding values of the Registry and Ordering keys in both CIDSystemInfo "
            "dictionaries shall be identical, and the value of the Supplement key in the "
            "CIDSystemInfo dictionary of the CIDFont shall be less than or equal to the value of "
            "the Supplement key in the CIDSystemInfo dictionary of the CMap",
            sameAs("7.21.3.1", 1)),
        restated("8.4.5.3.2", 1,
                 "All embedded Type 2 CIDFonts in the CIDFont dictionary shall contain a "
                 "CIDToGIDMap entry that shall be a stream mapping from CIDs to glyph indices or "
                 "the name Identity, as described in ISO 32000-2:2020, Table 115",
                 sameAs("7.21.3.2", 1)),
        restated("8.4.5.4", 1,
                 "All CMaps used within a file that conforms to PDF/UA-2, except those listed in "
                 "ISO 32000-2:2020, Table 116, shall be embedded in that file, as described in ISO "
                 "32000-2:2020, 9.7.5",
                 sameAs("7.21.3.3", 1)),
        restated("8.4.5.4", 2, sameAs("7.21.3.3", 2)),
        restated("8.4.5.4", 3,
                 "A CMap shall not reference any other CMap except those listed in ISO "
                 "32000-2:2020, 9.7.5.2 Table 116",
                 sameAs("7.21.3.3", 3)),
        restated("8.4.5.5.1", 1,
                 "The font programs for all fonts used for rendering within a conforming file "
                 "shall be embedded within that file, as defined in ISO 32000-2:2020, 9.9",
                 sameAs("7.21.4.1", 1)),
        restated("8.4.5.5.1", 2,
                 "Embedded fonts shall define all glyphs referenced for rendering within the "
                 "conforming file. A font referenced solely in text rendering mode 3 is not "
                 "rendered and is thus exempt from the requirements that impact the visual "
                 "representation of the glyphs of a font. In all cases for TrueType fonts that "
                 "are to be rendered, character codes shall be able to be mapped to glyphs in "
                 "accordance with ISO 32000-2:2020, 9.6.5, without the use of a non-standard "
                 "mapping chosen by the conforming processor",
                 sameAs("7.21.4.1", 2)),
        restated("8.4.5.6", 1,
                 "For every font embedded in a conforming file and referenced for rendering, the "
                 "glyph width information in the font dictionary and in the embedded font program "
                 "shall be consistent for every glyph",
                 sameAs("7.21.5", 1)),
        {pdfUA2, "8.4.5.7", 1, "TrueTypeFontProgram",
         "For all non-symbolic TrueType fonts used for rendering, the embedded TrueType font "
         "program shall contain at least Microsoft Unicode (3,1 – Platform ID=3, Encoding ID=1), "
         "or Macintosh Roman (1,0 – Platform ID=1, Encoding ID=0) 'cmap' subtable",
         "isSymbolic == true || cmap31Present == true || cmap10Present == true",
         "The embedded font program for a non-symbolic TrueType font does not contain Microsoft "
         "Symbol (3,1 – Platform ID=3, Encoding ID=1) or the Mac Roman (1,0 – Platform ID=1, "
         "Encoding ID=0) encoding",
         sameAs("7.21.6", 1).check},
        restated("8.4.5.7", 2, sameAs("7.21.6", 2)),
        restated("8.4.5.7", 3, sameAs("7.21.6", 3)),
        {pdfUA2, "8.4.5.7", 4, "TrueTypeFontProgram",
         "The 'cmap' subtable in the embedded font program shall either contain the Microsoft "
         "Symbol (3,0 – Platform ID=3, Encoding ID=0) or the Mac Roman (1,0 – Platform ID=1, "
         "Encoding ID=1) encoding",
         "isSymbolic == false || cmap30Present == true || cmap10Present == true",
         "The embedded font program for a symbolic TrueType font does not contain Microsoft Symbol "
         "(3,0 – Platform ID=3, Encoding ID=0) or the Mac Roman (1,0 – Platform ID=1, Encoding "
         "ID=0) encoding",
         sameAs("7.21.6", 4).check},
        restated("8.4.5.8", 1,
                 "The Font dictionary of all fonts shall define the map of all used character "
                 "codes to Unicode values, either via a ToUnicode entry, or other mechanisms as "
                 "defined in ISO 14289-2, 8.4.5.8",
                 sameAs("7.21.7", 1)),
        restated("8.4.5.8", 2,
                 "If a ToUnicode CMap is present, the Unicode values it specifies shall all be "
                 "greater than zero (0), but not equal to either U+FEFF or U+FFFE",
                 sameAs("7.21.7", 2)),
        restated("8.4.5.9", 1,
                 "A file in conformance with PDF/UA-2 shall not contain a reference to the .notdef "
                 "glyph from any of the text showing operators, regardless of text rendering mode, "
                 "in any content stream",
                 sameAs("7.21.8", 1)),
        restated("8.7", 2, sameAs("7.10", 2)),
        {pdfUA2, "8.9.2.4.15", 1, "PDTrapNetAnnot",
         "Trap network annotations shall not be used in files conforming to PDF/UA-2", "false",
         "An annotation of subtype TrapNet exists", sameAs("7.18.2", 1).check},
        {pdfUA2, "8.10.1", 3, "PDAcroForm", "XFA forms shall not be present",
         "containsXFA == false", "XFA form is present", noXfa},
        restated("8.11.1", 1,
                 "The Metadata stream as specified in ISO 32000-2:2020, 14.3 in the document "
                 "catalog dictionary shall contain a dc:title entry",
                 sameAs("7.1", 9)),
        restated("8.11.1", 2,
                 "The Catalog dictionary of a conforming file shall contain the Metadata key whose "
                 "value is a metadata stream as defined in ISO 32000-2:2020, 14.3. The metadata "
                 "stream dictionary shall contain entry Type with value /Metadata and entry "
                 "Subtype with value /XML",
                 sameAs("7.1", 8)),
        restated("8.11.2", 1,
                 "The ViewerPreferences dictionary of the document catalog dictionary shall be "
                 "present and shall contain at least the DisplayDocTitle key with a value of true, "
                 "as described in ISO 32000-2:2020, Table 147",
                 sameAs("7.1", 10)),
    };
    // A reference to the static table, so later calls cost no rebuilding. Callers get it as const,
    // which keeps the rows the same for all of them.
    return table;
}

} // namespace

// The way into this table from other source files, since ua2Rules has internal linkage. The rows
// of RuleTables::ua2Annotations are not included, so a complete PDF/UA-2 run needs both tables.
// Their pairs of clause and test number do not overlap; a new row should keep it that way, or two
// different rules would carry the same identification.
RuleTable RuleTables::ua2() {
    return ua2Rules();
}

} // namespace pelorin::validator
