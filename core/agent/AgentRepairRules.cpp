/*
 * Checks a whole draft of edits against the inspection of the current PDF and throws at the first
 * broken rule, changing neither. check() indexes the tags by id once, and the tag and order checks
 * look them up there. Header checks also consult the rest of the draft, because another edit may
 * change the role of the tag they refer to. The remaining checks compare relabels, navigation and
 * the PDF/UA part with the inspection directly. A draft that passes simply returns.
 */
#include "core/agent/AgentRepairRules.h"

#include "core/agent/AgentFailure.h"
#include "core/base/Text.h"
#include "core/model/PDFEdits.h"
#include "core/model/PDFInspection.h"
#include "core/structure/StructurePlan.h"

#include <algorithm>
#include <array>
#include <optional>
#include <set>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace pelorin {
namespace {

using NodeMap = std::unordered_map<std::string, const PDFNode*>;

// Marked noreturn because callers go on to use a pointer or optional right after refusing its
// empty case.
[[noreturn]] void refuse(const char* code, const char* message) {
    throw AgentFailure(code, message);
}

// Node ids are unique in an inspection from the engine; should one repeat, its first node counts.
NodeMap nodeMap(const PDFInspection& inspection) {
    // The map borrows pointers into inspection.nodes, so the inspection must stay alive and
    // unchanged while the map is in use.
    NodeMap nodes;
    for (const PDFNode& node : inspection.nodes)
        nodes.emplace(node.id, &node);
    return nodes;
}

const PDFNode* findNode(const NodeMap& nodes, const std::string& id) {
    const auto found = nodes.find(id);
    return found == nodes.end() ? nullptr : found->second;
}

// The whole text must be a tag: a pattern that matched up to a final line feed would carry that
// line feed into the PDF's /Lang.
void checkLanguage(const std::optional<std::string>& language) {
    // An absent language and an empty one both pass; the tag syntax is required only of text that
    // is there.
    if (language && !language->empty() && !Text::isLanguageTag(*language))
        refuse("invalid_language", "Use a BCP 47 language tag such as en, en-GB or hi.");
}

bool isTableCell(const std::string& role) {
    return role == "TH" || role == "TD";
}

// The roles a tag may be given: a table cell becomes the other kind of cell, anything else a
// paragraph or a numbered heading.
bool canConvert(const PDFNode& node, const std::string& role) {
    static constexpr std::array<std::string_view, 2> cellRoles = {"TH", "TD"};
    static constexpr std::array<std::string_view, 7> textRoles = {"P",  "H1", "H2", "H3",
                                                                  "H4", "H5", "H6"};
    // The kind of cell is judged by the tag's present role: TD to TH and P to H2 pass, while TD to
    // P and P to TD are refused.
    return isTableCell(node.effectiveRole) ? std::ranges::find(cellRoles, role) != cellRoles.end()
                                           : std::ranges::find(textRoles, role) != textRoles.end();
}

// The id of the nearest tag with the effective role "Table" from `node` up through its parents;
// none when the chain breaks off or comes back to a tag it has met.
std::optional<std::string> tableOf(const PDFNode& node, const NodeMap& nodes) {
    std::unordered_set<std::string> met;
    for (const PDFNode* current = &node; current != nullptr;) {
        // Guards against a loop in the parent links: with A under B and B under A, the second
        // visit to A ends the walk, which would otherwise never stop.
        if (!met.insert(current->id).second)
            return std::nullopt;
        // The nearest table wins, so a cell in a nested table belongs to the inner one and cannot
        // share headers with the outer.
        if (current->effectiveRole == "Table")
            return current->id;
        if (!current->parent)
            return std::nullopt;
        // A parent id that is not in the inspection gives null here, which ends the loop without a
        // table.
        current = findNode(nodes, *current->parent);
    }
    return std::nullopt;
}

template <class T> bool hasRepeats(const std::vector<T>& values) {
    // A set drops duplicates, so a, b, a shrinks from three values to two and counts as repeating.
    return std::set<T>(values.begin(), values.end()).size() != values.size();
}

void checkHeaders(const PDFNode& cell, const std::vector<std::string>& headers,
                  const PDFEdits& draft, const NodeMap& nodes) {
    const std::optional<std::string> table = tableOf(cell, nodes);
    // A cell outside any table must be refused here: the comparison below would find two empty
    // results equal and accept a header that is in no table either. An empty header list passes
    // for a cell inside a table.
    if (hasRepeats(headers) || !table)
        refuse("invalid_headers", "Header relationships must be unique and belong to a table.");
    for (const std::string& id : headers) {
        const PDFNode* header = findNode(nodes, id);
        // Comparing addresses is enough to catch a cell naming itself, since both pointers come
        // from the same map.
        if (header == nullptr || header == &cell || tableOf(*header, nodes) != table)
            refuse("invalid_headers", "Every header must reference a TH cell in the same table.");
        // The role this draft gives the header counts, so a TD made a TH may serve as a header.
        const auto edit = std::ranges::find(draft.nodes, id, &NodeEdit::id);
        // It works the other way too: a TH that this draft turns into a TD no longer qualifies as
        // a header.
        const std::string& role =
            edit != draft.nodes.end() && edit->role ? *edit->role : header->effectiveRole;
        if (role != "TH")
            refuse("invalid_headers", "Every header must reference a TH cell in the same table.");
    }
}

void checkNodeEdit(const NodeEdit& edit, const PDFEdits& draft, const NodeMap& nodes) {
    const PDFNode* node = findNode(nodes, edit.id);
    if (node == nullptr)
        refuse("unknown_element", "A tag ID is not in the current document.");
    checkLanguage(edit.language);
    // Both conditions must hold: the inspection allows a role change on this tag, and the new role
    // is one its present role can become.
    if (edit.role && !(node->canChangeRole && canConvert(*node, *edit.role)))
        refuse("unsupported_role", "This tag cannot be converted to the requested role.");
    if (edit.alt && !node->canChangeAlt)
        refuse("unsupported_alternative", "This tag does not support an alternative-text repair.");
    // Presence is what counts for headers, so even an empty list makes this a table edit.
    const bool tableAttributes = edit.scope || edit.rowSpan || edit.colSpan || edit.headers;
    // Testing the present role is enough even if the same edit changes it, because the conversion
    // rule above never lets a tag become a cell or stop being one.
    if (tableAttributes && !isTableCell(node->effectiveRole))
        refuse("not_a_table_cell", "Table attributes require an existing table cell.");
    if (edit.headers)
        checkHeaders(*node, *edit.headers, draft, nodes);
}

void checkOrder(const OrderEdit& order, const NodeMap& nodes) {
    const PDFNode* node = findNode(nodes, order.id);
    // Equal sets alone would let a repeat through. For children a, b, c the order c, a, b passes;
    // a, b fails the set comparison, and a, a, b, c has the same set but fails the repeat test.
    const bool permutation =
        node != nullptr && node->canReorder && !hasRepeats(order.children) &&
        std::set<std::string>(order.children.begin(), order.children.end()) ==
            std::set<std::string>(node->children.begin(), node->children.end());
    if (!permutation)
        refuse("invalid_order", "Reading order must preserve every authored sibling exactly once.");
}

void checkStructure(const PDFEdits& draft, const PDFInspection& inspection) {
    // Needs draft.structure to be set, as it is dereferenced below; check() calls this only then.
    if (!draft.nodes.empty() || !draft.orders.empty())
        refuse("conflicting_edits",
               "Structure plans cannot be combined with existing-node property or order patches.");
    StructurePlan::validate(*draft.structure, inspection);
    for (const StructureItem& item : *draft.structure)
        checkLanguage(item.language);
}

void checkRelabels(const PDFEdits& draft, const PDFInspection& inspection) {
    for (const LabelEdit& relabel : draft.forms) {
        // A form field must exist and be editable, whereas a link below only has to exist.
        const bool editable = std::ranges::any_of(inspection.forms, [&](const PDFField& field) {
            return field.id == relabel.id && field.editable;
        });
        if (!editable)
            refuse("unknown_form_field", "This form field cannot be relabeled.");
    }
    for (const LabelEdit& relabel : draft.links) {
        if (std::ranges::find(inspection.links, relabel.id, &PDFLink::id) == inspection.links.end())
            refuse("unknown_link", "This link is not in the document.");
    }
}

void checkNavigation(const PDFEdits& draft, const PDFInspection& inspection) {
    // Pages count from 1 up to and including pageCount, and a title of nothing but white space is
    // refused as empty.
    const bool bookmarksValid = std::ranges::all_of(draft.bookmarks, [&](const BookmarkEdit& mark) {
        return !Text::trim(mark.title).empty() && mark.page >= 1 &&
               mark.page <= inspection.pageCount;
    });
    // An empty bookmark list asks for nothing, so it passes even when the PDF already has
    // bookmarks.
    if (!draft.bookmarks.empty() && (inspection.hasBookmarks || !bookmarksValid))
        refuse("unsupported_bookmarks",
               "Create bookmarks only when none exist, using valid page numbers and titles.");
    if (draft.outline) {
        if (!draft.bookmarks.empty())
            refuse("conflicting_edits", "Use outline editing without legacy flat bookmarks.");
        OutlineEntry::validate(*draft.outline, inspection);
    }
    if (draft.pageLabels)
        PageLabelRange::validate(*draft.pageLabels, inspection.pageCount);
}

void checkStandard(const PDFEdits& draft, const PDFInspection& inspection) {
    // Version "2.0" gives part 2; "1.7", like any text not starting with "2.", gives part 1. A
    // draft that names no part is not checked.
    const std::int64_t part = inspection.pdfVersion.starts_with("2.") ? 2 : 1;
    if (draft.pdfuaPart && *draft.pdfuaPart != part)
        refuse("wrong_standard", "PDF/UA identification must match the existing PDF version. No "
                                 "version conversion is performed.");
}

} // namespace

void AgentRepairRules::check(const PDFEdits& draft, const PDFInspection& inspection) {
    const NodeMap nodes = nodeMap(inspection);
    checkLanguage(draft.language);
    // Once this passes, the tag and order lists are known to be empty, so the two loops below do
    // nothing for a draft with a structure plan.
    if (draft.structure)
        checkStructure(draft, inspection);
    for (const NodeEdit& edit : draft.nodes)
        checkNodeEdit(edit, draft, nodes);
    for (const OrderEdit& order : draft.orders)
        checkOrder(order, nodes);
    checkRelabels(draft, inspection);
    checkNavigation(draft, inspection);
    checkStandard(draft, inspection);
}

} // namespace pelorin
