#include "core/base/Uuid.h"
#include "core/structure/PlanEdit.h"
#include "core/structure/StructurePlan.h"

#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

namespace pelorin::StructurePlan {
namespace {

std::string roleForContent(const std::string& kind) {
    if (kind == "text")
        return "P";
    if (kind == "form")
        return "Form";
    if (kind == "link")
        return "Link";
    return "Figure";
}

template <class T> void replaceWhenPresent(std::optional<T>& field, const std::optional<T>& edit) {
    if (edit)
        field = edit;
}

void applyNodeEdit(StructureItem& item, const NodeEdit& edit) {
    if (edit.role)
        item.role = *edit.role;
    replaceWhenPresent(item.alt, edit.alt);
    replaceWhenPresent(item.language, edit.language);
    replaceWhenPresent(item.actualText, edit.actualText);
    replaceWhenPresent(item.scope, edit.scope);
    replaceWhenPresent(item.rowSpan, edit.rowSpan);
    replaceWhenPresent(item.colSpan, edit.colSpan);
    replaceWhenPresent(item.headers, edit.headers);
}

// Reorders the children of one parent within the positions they already hold. A child the edit
// names twice is placed once, at its first mention, so every element stays in the plan once.
void applyOrderEdit(std::vector<StructureItem>& plan, const OrderEdit& edit) {
    std::vector<std::size_t> slots;
    std::unordered_map<std::string_view, std::size_t> kidByID; // first kid with each id
    for (std::size_t position = 0; position < plan.size(); ++position)
        if (plan[position].parent == edit.id) {
            kidByID.try_emplace(plan[position].id, slots.size());
            slots.push_back(position);
        }
    std::vector<bool> placed(slots.size(), false);
    std::vector<std::size_t> order;
    order.reserve(slots.size());
    for (const std::string& child : edit.children) {
        const auto kid = kidByID.find(child);
        if (kid != kidByID.end() && !placed[kid->second]) {
            placed[kid->second] = true;
            order.push_back(kid->second);
        }
    }
    for (std::size_t kid = 0; kid < slots.size(); ++kid)
        if (!placed[kid])
            order.push_back(kid);

    std::vector<StructureItem> kids;
    kids.reserve(slots.size());
    for (const std::size_t kid : order)
        kids.push_back(std::move(plan[slots[kid]]));
    for (std::size_t slot = 0; slot < slots.size(); ++slot)
        plan[slots[slot]] = std::move(kids[slot]);
}

} // namespace

std::vector<StructureItem> initial(const PDFInspection& inspection) {
    std::vector<StructureItem> plan;
    if (!inspection.nodes.empty()) {
        plan.reserve(inspection.nodes.size());
        for (const PDFNode& node : inspection.nodes)
            plan.push_back(PlanEdit::elementOf(node));
        return plan;
    }
    plan.push_back(PlanEdit::newElement("Document", std::nullopt));
    if (!inspection.content)
        return plan;
    const std::string root = plan.front().id;
    const std::vector<PDFContentItem>& content = *inspection.content;
    // The ids of all the new elements come from one request to the random generator.
    const std::vector<Uuid> ids = Uuid::random(content.size());
    for (std::size_t index = 0; index < content.size(); ++index)
        plan.push_back(StructureItem::make(ids[index].text(), roleForContent(content[index].kind),
                                           root, {content[index].id}));
    return plan;
}

std::vector<StructureItem> initial(const PDFInspection& inspection, const PDFEdits& edits) {
    std::vector<StructureItem> plan = initial(inspection);
    std::unordered_map<std::string_view, const NodeEdit*> lastEdit;
    for (const NodeEdit& edit : edits.nodes)
        lastEdit[edit.id] = &edit;
    for (StructureItem& item : plan)
        if (const auto edit = lastEdit.find(item.id); edit != lastEdit.end())
            applyNodeEdit(item, *edit->second);
    for (const OrderEdit& order : edits.orders)
        applyOrderEdit(plan, order);
    return plan;
}

} // namespace pelorin::StructurePlan
