#pragma once

#include "validator/CheckedDocument.h"
#include "validator/Flavour.h"
#include "validator/PdfObjects.h"
#include "validator/Rule.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>

// Helpers shared by the rule tables.
namespace pelorin::validator::RuleSupport {

inline constexpr std::string_view pdfUA1 = "ISO 14289-1:2014";
inline constexpr std::string_view pdfUA2 = "ISO 14289-2:2024";

// The report context of the catalog and of the XMP metadata.
std::string catalogContext(const CheckedDocument& document);
std::string metadataContext(const CheckedDocument& document);

// The entry of a table with one entry per PDF/UA part (PDF/UA-1 first) for the part the flavour
// checks: where the parts state one requirement with different values, each value is data.
template <typename T> const T& forPdfUAPart(const std::array<T, 2>& table, const Flavour& flavour) {
    return table[flavour.pdfuaPart() > 1 ? 1 : 0];
}

// Whether the object is a string whose text is not empty.
bool isNonEmptyText(QPDFObjectHandle object);
// An object written as in a PDF file, as a message names a value: "null" when absent, cut short
// after 100 characters.
std::string shortValue(QPDFObjectHandle object);
// Whether the text is a year of four digits.
bool isYear(std::string_view text);
// The text with white space trimmed at both ends.
std::string trimmed(std::string_view text);

// Checks that an XMP property of the PDF/UA identification schema, when present, has the
// prefix "pdfuaid"; a failure names its prefix.
void checkPrefix(const CheckedDocument& document, const std::optional<XmpProperty>& property,
                 RuleOutcome& outcome);

// Fails every structure element whose standard type is `type`, one the standard forbids.
void forbiddenElement(const CheckedDocument& document, std::string_view type, RuleOutcome& outcome);
// Calls `visit` for every structure element whose standard type is `type`.
void forEachElement(const CheckedDocument& document, std::string_view type,
                    const std::function<void(int, const StructureNode&)>& visit);
// The standard type of an element, or an empty text when it has none.
const std::string& standardType(const StructureNode& node);
// The node of an element's parent, or nullptr for a child of the structure tree root.
const StructureNode* parentOf(const CheckedDocument& document, const StructureNode& node);

// The standard types of the elements `kids` (indexes of structure nodes) joined with
// `separator`, as the rule texts write them ("P&Caption").
std::string standardTypes(const CheckedDocument& document, const std::vector<int>& kids,
                          char separator);

// The value of `key` in the element's attribute objects owned by `owner` (/O), e.g. the
// /RowSpan of the Table attributes; an empty owner takes any. Null when absent.
QPDFObjectHandle attribute(const StructureNode& node, std::string_view owner, std::string_view key);
// The rows of a table in order, directly or through THead, TBody and TFoot.
std::vector<int> tableRows(const CheckedDocument& document, const StructureNode& table);

// Counts and lists a set of findings as the checks of one rule: `checked` objects were
// looked at, every finding fails with its detail as the message's first argument.
void report(RuleOutcome& outcome, std::size_t checked, const Findings& findings);

// The structure element whose OBJR holds the annotation, or nullptr.
const StructureNode* annotationOwner(const CheckedDocument& document, const AnnotationEntry& entry);
// The standard type of the structure element that holds the annotation; empty when none does.
std::string ownerType(const CheckedDocument& document, const AnnotationEntry& entry);
// The tag (/S as written) and the standard type of the structure element that holds the
// annotation, as messages name them: "null" where there is no such element or type.
MessageArguments ownerTags(const CheckedDocument& document, const AnnotationEntry& entry);
// The field dictionary of a widget annotation: the annotation itself when it is merged with its
// field (it has a /T), else its /Parent, else the annotation.
QPDFObjectHandle fieldOf(const AnnotationEntry& widget);
// The interactive form dictionary of the catalog (null when absent) and its report context.
QPDFObjectHandle acroForm(const CheckedDocument& document);
std::string acroFormContext(const CheckedDocument& document);
// Every field of the interactive form, from its /Fields through /Kids, each once (widget
// annotations that are kids of a field included), at most 100,000.
std::vector<FoundObject> formFields(const CheckedDocument& document);
// Annotations of the subtype are not in the structure tree; a failure names the tag and standard
// type of the element that holds one.
void checkUntagged(const CheckedDocument& document, std::string_view subtype, RuleOutcome& outcome);

// Calls `visit` for every item of the document outline (each once, at most 100,000) with its
// report context.
void forEachOutlineItem(const CheckedDocument& document,
                        const std::function<void(QPDFObjectHandle, const std::string&)>& visit);

// The colour space of the ICC profile ("RGB ", "CMYK", "GRAY") of the PDF/A output intent among
// the /OutputIntents of `holder` (the catalog, or a page in PDF 2.0); empty when there is no
// PDF/A output intent with a profile.
std::string outputIntentColourSpace(QPDFObjectHandle holder);
// The ICC profile stream of the PDF/A output intent among the /OutputIntents of `holder`; null
// when there is none.
QPDFObjectHandle outputIntentProfile(QPDFObjectHandle holder);

// Calls `visit` for each found object, each indirect object once however often it was found.
void forEachOnce(const std::vector<FoundObject>& found,
                 const std::function<void(const FoundObject&)>& visit);
// Calls `visit` for every image dictionary content paints: those of image XObjects and their masks,
// and those of inline images (with their keys written out).
void forEachImage(const CheckedDocument& document,
                  const std::function<void(QPDFObjectHandle, const std::string&)>& visit);

// Whether the document's catalog has a non-empty /Lang.
bool hasCatalogLanguage(const CheckedDocument& document);
// Calls `visit` with the value and report context of every /Lang entry given as text: the
// catalog's, the structure elements', and those of marked-content property lists.
void forEachLanguageEntry(
    const CheckedDocument& document,
    const std::function<void(const std::string& tag, const std::string& context)>& visit);

} // namespace pelorin::validator::RuleSupport
