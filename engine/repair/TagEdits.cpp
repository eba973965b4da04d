#include "engine/repair/TagEdits.h"

#include "core/base/LocalError.h"
#include "engine/inspect/Numbers.h"
#include "engine/inspect/ObjectValues.h"
#include "engine/repair/FormulaMarkup.h"
#include "engine/repair/TableAttributes.h"

#include <qpdf/QPDF.hh>

#include <algorithm>
#include <set>
#include <string_view>

namespace pelorin::engine {

namespace {

const std::string unknownTag = "The draft changes a tag that this PDF does not have.";
const std::string mismatchedOrder =
    "The draft's new order of a tag's children does not list exactly its present children.";
const std::string noTagTree = "The draft maps roles, but this PDF has no tag tree.";

using Elements = TagElements;

QPDFObjectHandle elementOf(const Elements& elements, const std::string& id) {
    const auto found = elements.find(id);
    if (found == elements.end()) {
        throw LocalError(unknownTag);
    }
    return found->second;
}

void setText(QPDFObjectHandle element, const std::string& key, const std::string& text) {
    if (text.empty()) {
        element.removeKey(key);
    } else {
        element.replaceKey(key, QPDFObjectHandle::newUnicodeString(text));
    }
}

void applyNode(QPDF& document, const Elements& elements, const NodeEdit& edit) {
    auto element = elementOf(elements, edit.id);
    if (edit.role) {
        element.replaceKey("/S", ObjectValues::newName(*edit.role));
    }
    if (edit.alt) {
        setText(element, "/Alt", *edit.alt);
    }
    if (edit.language) {
        setText(element, "/Lang", *edit.language);
    }
    if (edit.actualText) {
        setText(element, "/ActualText", *edit.actualText);
    }
    TableAttributes table(document, element);
    if (edit.scope) {
        table.setScope(*edit.scope);
    }
    if (edit.rowSpan) {
        table.setSpan("/RowSpan", *edit.rowSpan);
    }
    if (edit.colSpan) {
        table.setSpan("/ColSpan", *edit.colSpan);
    }
    if (edit.headers) {
        std::vector<std::pair<std::string, QPDFObjectHandle>> cells;
        for (const auto& id : *edit.headers) {
            cells.emplace_back(id, elementOf(elements, id));
        }
        table.setHeaders(cells);
    }
    if (edit.mathml) {
        FormulaMarkup::attach(document, element, *edit.mathml);
    }
}

using Nodes = std::map<std::string_view, const PDFNode*>;

// Puts the element kids `edit.children` of a tag into the positions in /K where its children
// are now, in the new order. Each kid is recognised in one step: an indirect one by its object,
// a direct one by its position, which its node id names (StructureReader).
void applyOrder(const Elements& elements, const Nodes& nodes, const OrderEdit& edit) {
    auto element = elementOf(elements, edit.id);
    const auto* node = nodes.at(edit.id);
    auto present = node->children;
    auto wanted = edit.children;
    std::ranges::sort(present);
    std::ranges::sort(wanted);
    if (present != wanted) {
        throw LocalError(mismatchedOrder);
    }
    auto kids = element.getKey("/K");
    if (!kids.isArray()) {
        return; // a single kid has no order to change
    }
    std::set<QPDFObjGen> objects;
    for (const auto& id : node->children) {
        if (auto child = elementOf(elements, id); child.isIndirect()) {
            objects.insert(child.getObjGen());
        }
    }
    const std::set<std::string_view> ids(present.begin(), present.end());
    std::vector<int> slots;
    for (int index = 0; index < kids.getArrayNItems(); ++index) {
        auto kid = kids.getArrayItem(index);
        const bool listed =
            kid.isIndirect()
                ? objects.contains(kid.getObjGen())
                : ids.contains(edit.id + "/" + Numbers::integer(static_cast<std::int64_t>(index)));
        if (listed) {
            slots.push_back(index);
        }
    }
    if (slots.size() != edit.children.size()) {
        throw LocalError(mismatchedOrder);
    }
    std::vector<QPDFObjectHandle> ordered;
    for (const auto& id : edit.children) {
        ordered.push_back(elementOf(elements, id));
    }
    for (std::size_t i = 0; i < slots.size(); ++i) {
        kids.setArrayItem(slots[i], ordered[i]);
    }
}

void applyRoleMap(QPDF& document, const std::vector<RoleMappingEdit>& roles) {
    auto root = document.getRoot().getKey("/StructTreeRoot");
    if (!root.isDictionary()) {
        throw LocalError(noTagTree);
    }
    auto map = QPDFObjectHandle::newDictionary();
    for (const auto& role : roles) {
        map.replaceKey(ObjectValues::newName(role.custom).getName(),
                       ObjectValues::newName(role.standard));
    }
    root.replaceKey("/RoleMap", map);
}

} // namespace

void TagEdits::apply(QPDF& document, const StructureReader::Result& tree,
                     const TagElements& elements, const PDFEdits& edits) {
    for (const auto& edit : edits.nodes) {
        applyNode(document, elements, edit);
    }
    Nodes nodes;
    if (!edits.orders.empty()) {
        for (const auto& node : tree.nodes) {
            nodes.emplace(node.id, &node);
        }
    }
    for (const auto& edit : edits.orders) {
        applyOrder(elements, nodes, edit);
    }
    if (edits.roleMap) {
        applyRoleMap(document, *edits.roleMap);
    }
}

} // namespace pelorin::engine
