/*
 * Helpers shared by the rule checks: they build report contexts, walk the structure tree,
 * annotations, form fields, outlines and images of a checked document, and turn findings into
 * outcomes. Structure nodes refer to each other by index into one node list, so a parent, child or
 * owner is resolved through that list. Walks over linked PDF objects keep a local set of object
 * numbers, so shared or circular references end, and nothing is remembered between calls.
 */
#include "validator/rules/RuleSupport.h"

#include <algorithm>
#include <set>

namespace pelorin::validator::RuleSupport {

std::string catalogContext(const CheckedDocument& document) {
    return "root/document[0]" + PdfObjects::label(document.catalog(), "PDDocumentCatalog");
}

std::string metadataContext(const CheckedDocument& document) {
    return catalogContext(document) + "/metadata[0]" +
           PdfObjects::label(PdfObjects::get(document.catalog(), "/Metadata"), "MainXMPPackage");
}

bool isNonEmptyText(QPDFObjectHandle object) {
    std::optional<std::string> text = PdfObjects::text(object);
    return text && !text->empty();
}

// An indirect object unparses as its reference, such as 12 0 R, and not as its value. Longer text
// is cut to 100 bytes plus three dots, 103 in all.
std::string shortValue(QPDFObjectHandle object) {
    constexpr std::size_t maximumLength = 100;
    std::string text = object.unparse();
    if (text.size() > maximumLength) {
        text = text.substr(0, maximumLength) + "...";
    }
    return text;
}

// Compares against the ASCII digits directly, so the locale plays no part: 2014 passes, while 214
// and 20145 fail on length.
bool isYear(std::string_view text) {
    return text.size() == 4 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string trimmed(std::string_view text) {
    std::size_t first = text.find_first_not_of(" \t\r\n");
    // Blank text has no first character to keep; without this return, substr would throw for a
    // start beyond the end.
    if (first == std::string_view::npos) {
        return {};
    }
    std::size_t last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

// An absent property records neither a pass nor a failure. The comparison is exact, including
// case.
void checkPrefix(const CheckedDocument& document, const std::optional<XmpProperty>& property,
                 RuleOutcome& outcome) {
    if (property) {
        outcome.check(property->prefix == "pdfuaid", metadataContext(document), {property->prefix});
    }
}

// Records failures only, so a document without such elements leaves the outcome untouched.
void forbiddenElement(const CheckedDocument& document, std::string_view type,
                      RuleOutcome& outcome) {
    forEachElement(document, type,
                   [&](int, const StructureNode& node) { outcome.fail(node.context); });
}

// The index handed to the visitor is the node's position in the whole list, the same numbering
// that parent and children use. A node without a standard type matches no type, not even an empty
// one.
void forEachElement(const CheckedDocument& document, std::string_view type,
                    const std::function<void(int, const StructureNode&)>& visit) {
    const std::vector<StructureNode>& nodes = document.structure().nodes();
    for (std::size_t index = 0; index < nodes.size(); ++index) {
        if (nodes[index].standardType == type) {
            visit(static_cast<int>(index), nodes[index]);
        }
    }
}

const std::string& standardType(const StructureNode& node) {
    // A static empty string gives the returned reference something lasting to point to when the
    // node has no standard type.
    static const std::string none;
    return node.standardType ? *node.standardType : none;
}

// A negative parent index marks a node with no parent. The pointer refers into the document's own
// node list, so the caller does not own it.
const StructureNode* parentOf(const CheckedDocument& document, const StructureNode& node) {
    if (node.parent < 0) {
        return nullptr;
    }
    return &document.structure().nodes()[static_cast<std::size_t>(node.parent)];
}

// Kids TR and TBody with the separator & give TR&TBody.
std::string standardTypes(const CheckedDocument& document, const std::vector<int>& kids,
                          char separator) {
    std::string types;
    for (int kid : kids) {
        if (!types.empty()) {
            types += separator;
        }
        types += standardType(document.structure().nodes()[static_cast<std::size_t>(kid)]);
    }
    return types;
}

// /A holds either one attribute object or an array of them, so both are brought into one list. The
// first object with the key wins, and an empty owner accepts an object of any owner. The result is
// null when nothing matches.
QPDFObjectHandle attribute(const StructureNode& node, std::string_view owner,
                           std::string_view key) {
    QPDFObjectHandle attributes = PdfObjects::get(node.element, "/A");
    std::vector<QPDFObjectHandle> objects;
    if (attributes.isArray()) {
        objects = attributes.getArrayAsVector();
    } else {
        objects.push_back(attributes);
    }
    for (QPDFObjectHandle& object : objects) {
        if ((owner.empty() || PdfObjects::nameAt(object, "/O") == owner) &&
            PdfObjects::has(object, key)) {
            return PdfObjects::get(object, key);
        }
    }
    return QPDFObjectHandle::newNull();
}

// Looks through one level of row groups and keeps the order of the tree: children TR at index 4
// and TBody at 5 with rows 6 and 7 give 4, 6, 7. Rows of a table nested in a cell are not reached.
std::vector<int> tableRows(const CheckedDocument& document, const StructureNode& table) {
    std::vector<int> rows;
    const std::vector<StructureNode>& nodes = document.structure().nodes();
    for (int child : table.children) {
        const StructureNode& node = nodes[static_cast<std::size_t>(child)];
        const std::string& type = standardType(node);
        if (type == "TR") {
            rows.push_back(child);
        } else if (type == "THead" || type == "TBody" || type == "TFoot") {
            for (int row : node.children) {
                if (standardType(nodes[static_cast<std::size_t>(row)]) == "TR") {
                    rows.push_back(row);
                }
            }
        }
    }
    return rows;
}

void report(RuleOutcome& outcome, std::size_t checked, const Findings& findings) {
    // The comparison keeps the unsigned subtraction from wrapping round when there are at least as
    // many findings as checked items.
    outcome.pass(checked > findings.count() ? checked - findings.count() : 0);
    std::size_t listed = 0;
    for (const Finding& finding : findings.kept()) {
        outcome.fail(finding.context, {finding.detail});
        ++listed;
    }
    // Findings that were counted but not kept still fail, without context, so the totals hold: 10
    // checked, 5 counted and 3 kept give 5 passes, 3 detailed failures and 2 bare ones.
    for (std::size_t rest = listed; rest < findings.count(); ++rest) {
        outcome.fail({});
    }
}

const StructureNode* annotationOwner(const CheckedDocument& document,
                                     const AnnotationEntry& entry) {
    QPDFObjectHandle annotation = entry.annotation;
    // The owner is looked up by object number, which a direct annotation does not have.
    if (!annotation.isIndirect()) {
        return nullptr;
    }
    std::optional<int> owner = document.structure().ownerOfObject(annotation.getObjGen());
    return owner ? &document.structure().nodes()[static_cast<std::size_t>(*owner)] : nullptr;
}

// Empty text means either no owner or an owner without a standard type; use annotationOwner where
// the difference matters.
std::string ownerType(const CheckedDocument& document, const AnnotationEntry& entry) {
    const StructureNode* owner = annotationOwner(document, entry);
    return owner ? standardType(*owner) : std::string();
}

// Gives two arguments in every case, the type as tagged and then its standard type, with the word
// null filling in for a missing one.
MessageArguments ownerTags(const CheckedDocument& document, const AnnotationEntry& entry) {
    const StructureNode* owner = annotationOwner(document, entry);
    if (!owner) {
        return {"null", "null"};
    }
    return {owner->type, owner->standardType.value_or("null")};
}

// A field with a single widget may be merged with it, and /T then sits on the widget itself.
// Otherwise the field is the direct parent; no further ancestor is searched, and a widget without
// a parent dictionary stands for itself.
QPDFObjectHandle fieldOf(const AnnotationEntry& widget) {
    if (PdfObjects::has(widget.annotation, "/T")) {
        return widget.annotation;
    }
    QPDFObjectHandle parent = PdfObjects::get(widget.annotation, "/Parent");
    return parent.isDictionary() ? parent : widget.annotation;
}

QPDFObjectHandle acroForm(const CheckedDocument& document) {
    return PdfObjects::get(document.catalog(), "/AcroForm");
}

std::string acroFormContext(const CheckedDocument& document) {
    return catalogContext(document) + "/AcroForm[0]" +
           PdfObjects::label(acroForm(document), "PDAcroForm");
}

// Uses an explicit stack, so deep nesting cannot exhaust the call stack. Taking from the back
// visits the last root first, and a field's kids before its remaining siblings. The set stops
// /Kids loops and the cap bounds the total. Every dictionary under /Kids is listed, including
// widgets.
std::vector<FoundObject> formFields(const CheckedDocument& document) {
    constexpr std::size_t maximumFields = 100'000;
    std::vector<FoundObject> fields;
    std::set<QPDFObjGen> seen;
    QPDFObjectHandle roots = PdfObjects::get(acroForm(document), "/Fields");
    std::vector<QPDFObjectHandle> pending =
        roots.isArray() ? roots.getArrayAsVector() : std::vector<QPDFObjectHandle>();
    const std::string context = acroFormContext(document) + "/fields";
    while (!pending.empty() && fields.size() < maximumFields) {
        QPDFObjectHandle field = pending.back();
        pending.pop_back();
        if (!field.isDictionary() ||
            (field.isIndirect() && !seen.insert(field.getObjGen()).second)) {
            continue;
        }
        fields.push_back({field, context + PdfObjects::label(field, "PDFormField")});
        QPDFObjectHandle kids = PdfObjects::get(field, "/Kids");
        if (kids.isArray()) {
            for (QPDFObjectHandle& kid : kids.getArrayAsVector()) {
                pending.push_back(kid);
            }
        }
    }
    return fields;
}

// Annotations of other subtypes record nothing; a matching one passes only when no structure
// element owns it.
void checkUntagged(const CheckedDocument& document, std::string_view subtype,
                   RuleOutcome& outcome) {
    for (const AnnotationEntry& entry : document.annotations()) {
        if (entry.subtype == subtype) {
            outcome.check(!annotationOwner(document, entry), entry.context,
                          ownerTags(document, entry));
        }
    }
}

void forEachOutlineItem(const CheckedDocument& document,
                        const std::function<void(QPDFObjectHandle, const std::string&)>& visit) {
    constexpr int maximumOutlineItems = 100'000;
    QPDFObjectHandle outlines = PdfObjects::get(document.catalog(), "/Outlines");
    std::vector<QPDFObjectHandle> pending{PdfObjects::get(outlines, "/First")};
    std::set<QPDFObjGen> seen;
    int items = 0;
    while (!pending.empty() && items < maximumOutlineItems) {
        QPDFObjectHandle item = pending.back();
        pending.pop_back();
        if (!item.isDictionary() || (item.isIndirect() && !seen.insert(item.getObjGen()).second)) {
            continue;
        }
        ++items;
        visit(item, "root/document[0]/outlines" + PdfObjects::label(item, "PDOutline"));
        // /First is pushed last so that it is popped first, which puts children before the next
        // sibling: A with child B and sibling C is visited as A, B, C.
        pending.push_back(PdfObjects::get(item, "/Next"));
        pending.push_back(PdfObjects::get(item, "/First"));
    }
}

// An indirect object found in several places is visited once, with the context of its first
// appearance. Direct objects have no number to compare, so each is visited.
void forEachOnce(const std::vector<FoundObject>& found,
                 const std::function<void(const FoundObject&)>& visit) {
    std::set<QPDFObjGen> seen;
    for (const FoundObject& each : found) {
        if (!each.object.isIndirect() || seen.insert(each.object.getObjGen()).second) {
            visit(each);
        }
    }
}

void forEachImage(const CheckedDocument& document,
                  const std::function<void(QPDFObjectHandle, const std::string&)>& visit) {
    for (const auto& [id, xobject] : document.content().xobjects) {
        if (PdfObjects::nameAt(xobject.object, "/Subtype") == "Image") {
            visit(xobject.object, xobject.context);
        }
    }
    for (const InlineImage& image : document.content().inlineImages) {
        visit(image.dictionary, image.context);
    }
}

bool hasCatalogLanguage(const CheckedDocument& document) {
    return isNonEmptyText(PdfObjects::get(document.catalog(), "/Lang"));
}

// Visits the catalog, then the structure elements, then the languages found in content, whose tag
// is carried in the finding's detail. Empty tags are passed on, leaving the visitor to decide
// whether they are acceptable.
void forEachLanguageEntry(
    const CheckedDocument& document,
    const std::function<void(const std::string& tag, const std::string& context)>& visit) {
    QPDFObjectHandle catalogLanguage = PdfObjects::get(document.catalog(), "/Lang");
    if (catalogLanguage.isString()) {
        visit(catalogLanguage.getUTF8Value(), catalogContext(document));
    }
    for (const StructureNode& node : document.structure().nodes()) {
        if (std::optional<std::string> language = PdfObjects::textAt(node.element, "/Lang")) {
            visit(*language, node.context);
        }
    }
    for (const Finding& finding : document.content().languages.kept()) {
        visit(finding.detail, finding.context);
    }
}

// The holder may be the catalog or a page. An intent of the right type whose profile is not a
// stream is skipped, and the search goes on to the next.
QPDFObjectHandle outputIntentProfile(QPDFObjectHandle holder) {
    QPDFObjectHandle intents = PdfObjects::get(holder, "/OutputIntents");
    for (QPDFObjectHandle& intent :
         intents.isArray() ? intents.getArrayAsVector() : std::vector<QPDFObjectHandle>()) {
        QPDFObjectHandle profile = PdfObjects::get(intent, "/DestOutputProfile");
        if (PdfObjects::nameAt(intent, "/S") == "GTS_PDFA1" && profile.isStream()) {
            return profile;
        }
    }
    return QPDFObjectHandle::newNull();
}

std::string outputIntentColourSpace(QPDFObjectHandle holder) {
    std::optional<std::string> profile = PdfObjects::streamData(outputIntentProfile(holder));
    // Bytes 16 to 19 of an ICC header name the data colour space in four characters, padded with
    // spaces, such as CMYK or RGB with one space. A profile shorter than 20 bytes cannot hold them
    // and gives the same empty text as a missing one.
    return profile && profile->size() >= 20 ? profile->substr(16, 4) : std::string();
}

} // namespace pelorin::validator::RuleSupport
