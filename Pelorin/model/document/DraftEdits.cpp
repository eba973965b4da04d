#include "Pelorin/model/document/DraftEdits.h"

#include "core/base/LocalError.h"
#include "core/base/Text.h"
#include "core/base/TextEquality.h"
#include "core/structure/StructurePlan.h"

#include <algorithm>
#include <cstddef>
#include <set>

namespace pelorin::DraftEdits {

namespace {

constexpr const char* notEditableHere = "This item can't be edited here.";

// `List` is a vector or a shared list of edits, each erased as its kind erases.
template <class List> void removeEdits(List& edits, const std::string& id) {
    using std::erase_if;
    erase_if(edits, [&](const auto& edit) { return edit.id == id; });
}

// Writes the label edit unless it would only repeat the current label.
void relabel(std::vector<LabelEdit>& edits, const std::string& id, const std::string& label,
             const std::string& current, bool always) {
    removeEdits(edits, id);
    if (always || !TextEquality::equal(label, current))
        edits.push_back(LabelEdit{id, label});
}

} // namespace

PDFEdits elementLanguage(PDFEdits draft, const PDFInspection& inspection, const std::string& id,
                         const std::string& code) {
    if (draft.structure) {
        std::vector<StructureItem>& plan = *draft.structure;
        const auto item = std::ranges::find(plan, id, &StructureItem::id);
        if (item == plan.end())
            throw LocalError("That element is no longer in the structure draft.");
        item->language = code;
        StructurePlan::validate(plan, inspection);
        return draft;
    }
    const auto element = std::ranges::find(inspection.nodes, id, &PDFNode::id);
    if (element == inspection.nodes.end())
        throw LocalError("That element is no longer in this PDF.");
    if (!Text::isLanguageTag(code))
        throw LocalError("Use a language code such as fr or en-GB.");
    const auto existing = std::ranges::find(draft.nodes, id, &NodeEdit::id);
    NodeEdit edit = existing == draft.nodes.end() ? NodeEdit() : *existing;
    edit.id = id;
    edit.language = code == element->language ? std::nullopt : std::optional(code);
    removeEdits(draft.nodes, id);
    if (!edit.isEmpty())
        draft.nodes.push_back(std::move(edit));
    return draft;
}

std::optional<PDFEdits> movingChild(PDFEdits draft, const PDFInspection& inspection,
                                    const PDFNode& element, int offset) {
    if (!element.parent)
        return std::nullopt;
    const auto parent = std::ranges::find(inspection.nodes, *element.parent, &PDFNode::id);
    if (parent == inspection.nodes.end() || !parent->canReorder)
        return std::nullopt;
    if (draft.structure)
        throw LocalError("Change reading order in Structure workspace while a structure plan is "
                         "active.");
    const auto edited = std::ranges::find(draft.orders, parent->id, &OrderEdit::id);
    std::vector<std::string> order =
        edited == draft.orders.end() ? parent->children : edited->children;
    const auto position = std::ranges::find(order, element.id);
    if (position == order.end())
        return std::nullopt;
    const std::ptrdiff_t from = position - order.begin();
    const std::ptrdiff_t to = from + offset;
    if (to < 0 || to >= std::ssize(order))
        return std::nullopt;
    std::swap(order[static_cast<std::size_t>(from)], order[static_cast<std::size_t>(to)]);
    removeEdits(draft.orders, parent->id);
    if (order != parent->children)
        draft.orders.push_back(OrderEdit{parent->id, std::move(order)});
    return draft;
}

PDFEdits labelled(PDFEdits draft, const PDFInspection& inspection, const std::string& kind,
                  const std::string& id, const std::string& label) {
    if (kind == "forms") {
        const auto field = std::ranges::find(inspection.forms, id, &PDFField::id);
        if (field == inspection.forms.end() || !field->editable)
            throw LocalError(notEditableHere);
        relabel(draft.forms, id, label, field->label, field->kind == "Btn");
    } else if (kind == "links") {
        const auto link = std::ranges::find(inspection.links, id, &PDFLink::id);
        if (link == inspection.links.end())
            throw LocalError(notEditableHere);
        relabel(draft.links, id, label, link->label, false);
    } else {
        throw LocalError(notEditableHere);
    }
    return draft;
}

std::optional<std::vector<std::string>> withKey(const std::optional<std::vector<std::string>>& keys,
                                                const std::string& key, bool included) {
    std::set<std::string> sorted;
    if (keys)
        sorted.insert(keys->begin(), keys->end());
    if (included)
        sorted.insert(key);
    else
        sorted.erase(key);
    if (sorted.empty())
        return std::nullopt;
    return std::vector<std::string>(sorted.begin(), sorted.end());
}

} // namespace pelorin::DraftEdits
