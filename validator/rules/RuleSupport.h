#pragma once

#include "validator/CheckedDocument.h"
#include "validator/Flavour.h"
#include "validator/PdfObjects.h"
#include "validator/Rule.h"

#include <functional>
#include <string>
#include <string_view>

// Helpers shared by the rule tables.
namespace pelorin::validator::RuleSupport {

inline constexpr std::string_view pdfUA1 = "ISO 14289-1:2014";

// The report context of the catalog and of the XMP metadata.
std::string catalogContext(const CheckedDocument& document);
std::string metadataContext(const CheckedDocument& document);

// Whether the object is a string whose text is not empty.
bool isNonEmptyText(QPDFObjectHandle object);
// The text with white space trimmed at both ends.
std::string trimmed(std::string_view text);

// Calls `visit` for every structure element whose standard type is `type`.
void forEachElement(const CheckedDocument& document, std::string_view type,
                    const std::function<void(int, const StructureNode&)>& visit);
// The standard type of an element, or an empty text when it has none.
const std::string& standardType(const StructureNode& node);
// The node of an element's parent, or nullptr for a child of the structure tree root.
const StructureNode* parentOf(const CheckedDocument& document, const StructureNode& node);

// The value of `key` in the element's attribute objects owned by `owner` (/O), e.g. the
// /RowSpan of the Table attributes; null when absent.
QPDFObjectHandle attribute(const StructureNode& node, std::string_view owner, std::string_view key);
// The rows of a table in order, directly or through THead, TBody and TFoot.
std::vector<int> tableRows(const CheckedDocument& document, const StructureNode& table);

// Counts and lists a set of findings as the checks of one rule: `checked` objects were
// looked at, every finding fails with its detail as the message's first argument.
void report(RuleOutcome& outcome, std::size_t checked, const Findings& findings);

// The structure element whose OBJR holds the annotation, or nullptr.
const StructureNode* annotationOwner(const CheckedDocument& document, const AnnotationEntry& entry);

// Calls `visit` for every item of the document outline (each once, at most 100,000) with its
// report context.
void forEachOutlineItem(const CheckedDocument& document,
                        const std::function<void(QPDFObjectHandle, const std::string&)>& visit);

// Whether the document's catalog has a non-empty /Lang.
bool hasCatalogLanguage(const CheckedDocument& document);

} // namespace pelorin::validator::RuleSupport
