#include "core/base/TextEquality.h"
#include "core/structure/PlanEdit.h"
#include "core/structure/PlanIndex.h"
#include "core/structure/StructurePlan.h"
#include "core/structure/StructureRow.h"

#include <algorithm>
#include <iterator>
#include <unordered_set>
#include <utility>

namespace pelorin::StructurePlan {
namespace {

using PlanEdit::nodeIDs;
using PlanEdit::refuse;

constexpr std::size_t maximumMoveWalk = 200;

bool isTagged(const PDFInspection& inspection) {
    return !inspection.nodes.empty();
}

bool holdsMarks(const PDFInspection& inspection, const std::string& id) {
    if (!inspection.nodeMarks)
        return false;
    const auto marks = inspection.nodeMarks->find(id);
    return marks != inspection.nodeMarks->end() && !marks->second.empty();
}

bool sameText(const std::optional<std::string>& a, const std::optional<std::string>& b) {
    return TextEquality::equal(a.value_or(""), b.value_or(""));
}

void checkCombinable(const StructureItem& item, const StructureItem& sibling) {
    const auto& combinable = StructureItem::combinableRoles();
    if (!combinable.contains(item.role) || !combinable.contains(sibling.role))
        refuse(StructureRow::name(item.role) + " and " + StructureRow::name(sibling.role) +
               " can't be combined. Use the table grid for cells, and keep links and form fields "
               "separate.");
    if (!sameText(item.alt, sibling.alt) || !sameText(item.actualText, sibling.actualText) ||
        !sameText(item.language, sibling.language))
        refuse("These two have different descriptions or languages. Make them match or clear "
               "them first.");
}

void checkTaggedCombination(const StructureItem& item, const StructureItem& sibling,
                            const PlanIndex& index, const PDFInspection& inspection) {
    const auto nodes = nodeIDs(inspection);
    if (!nodes.contains(item.id) || !nodes.contains(sibling.id))
        refuse("New containers hold no page content to combine. Move elements into them "
               "instead.");
    if ((holdsMarks(inspection, item.id) && index.hasChildren(sibling.id)) ||
        (index.hasChildren(item.id) && holdsMarks(inspection, sibling.id)))
        refuse("One holds text directly and the other holds smaller tags, so they can't share "
               "one tag. Move the smaller tags up first.");
}

void checkUntaggedCombination(const StructureItem& item, const StructureItem& sibling,
                              const PlanIndex& index) {
    if (item.content.empty() || sibling.content.empty() || index.hasChildren(item.id) ||
        index.hasChildren(sibling.id))
        refuse("Combine elements that hold page content. Move child tags into a container "
               "instead.");
}

// The plan without every element that has the sibling's id; the combined element itself stays
// even when a malformed plan gives it the same id.
std::vector<StructureItem> combined(const std::vector<StructureItem>& plan, std::size_t at,
                                    StructureItem element, const std::string& siblingID,
                                    bool adoptChildren) {
    std::vector<StructureItem> result;
    result.reserve(plan.size());
    for (std::size_t position = 0; position < plan.size(); ++position) {
        if (position == at) {
            result.push_back(element);
            continue;
        }
        if (plan[position].id == siblingID)
            continue;
        result.push_back(plan[position]);
        if (adoptChildren && result.back().parent == siblingID)
            result.back().parent = element.id;
    }
    return result;
}

void append(std::vector<std::string>& to, const std::optional<std::vector<std::string>>& from) {
    if (from)
        to.insert(to.end(), from->begin(), from->end());
}

} // namespace

std::vector<StructureItem> combining(std::string_view id, const std::vector<StructureItem>& plan,
                                     const PDFInspection& inspection) {
    const PlanIndex index(plan);
    const auto at = index.position(id);
    if (!at)
        return plan;
    const StructureItem& item = plan[*at];
    const auto& siblings = index.children(item.parent);
    const auto next = std::ranges::upper_bound(siblings, *at);
    if (next == siblings.end())
        refuse("There's nothing after this element at the same level to combine with. Move it "
               "next to the other element first.");
    const StructureItem& sibling = plan[*next];
    checkCombinable(item, sibling);

    StructureItem element = item;
    if (isTagged(inspection)) {
        checkTaggedCombination(item, sibling, index, inspection);
        std::vector<std::string> merges = element.merges.value_or(std::vector<std::string>{});
        merges.push_back(sibling.id);
        append(merges, sibling.merges);
        element.merges = std::move(merges);
        return combined(plan, *at, std::move(element), sibling.id, true);
    }
    checkUntaggedCombination(item, sibling, index);
    element.content.insert(element.content.end(), sibling.content.begin(), sibling.content.end());
    return combined(plan, *at, std::move(element), sibling.id, false);
}

std::vector<StructureItem> separating(std::string_view id, const std::vector<StructureItem>& plan,
                                      const PDFInspection& inspection) {
    const PlanIndex index(plan);
    const auto at = index.position(id);
    if (!at || !plan[*at].merges || plan[*at].merges->empty())
        return plan;
    std::vector<StructureItem> result = plan;
    StructureItem& element = result[*at];
    const std::string taken = element.merges->back();
    element.merges->pop_back();
    if (element.merges->empty())
        element.merges.reset();

    const auto node = std::ranges::find(inspection.nodes, taken, &PDFNode::id);
    if (node == inspection.nodes.end())
        return result;
    StructureItem restored = PlanEdit::elementOf(*node);
    restored.parent = element.parent;
    for (const PDFNode& child : inspection.nodes)
        if (child.parent == taken)
            if (const auto childAt = index.position(child.id))
                result[*childAt].parent = taken;
    result.insert(result.begin() + static_cast<std::ptrdiff_t>(*at) + 1, std::move(restored));
    return result;
}

std::vector<StructureItem> removingEmpty(std::string_view id,
                                         const std::vector<StructureItem>& plan,
                                         const PDFInspection& inspection) {
    // Looked up without indexing the plan: asking whether an element can go, as the workspace
    // does on every change, then costs one pass.
    const auto found = std::ranges::find(plan, id, &StructureItem::id);
    if (found == plan.end())
        return plan;
    const StructureItem& item = *found;
    const auto parentOfOthers = [&] {
        return std::ranges::any_of(
            plan, [&](const StructureItem& other) { return other.parent == item.id; });
    };
    if (!item.content.empty() || holdsMarks(inspection, item.id) ||
        (item.merges && !item.merges->empty()) || parentOfOthers())
        refuse("Only an element with no content and no children can be removed.");

    std::vector<StructureItem> result = plan;
    result.erase(result.begin() + (found - plan.begin()));
    const auto nodes = nodeIDs(inspection);
    if (!nodes.contains(item.id))
        return result;
    const auto parent = item.parent && nodes.contains(*item.parent)
                            ? std::ranges::find(result, *item.parent, &StructureItem::id)
                            : result.end();
    if (parent == result.end())
        refuse("The top element of the document can't be removed.");
    if (!parent->merges)
        parent->merges.emplace();
    parent->merges->push_back(item.id);
    return result;
}

std::vector<StructureItem> moving(std::string_view id, const std::optional<std::string>& before,
                                  const std::optional<std::string>& parent,
                                  const std::vector<StructureItem>& plan) {
    if (before == id)
        return plan;
    const PlanIndex index(plan);
    const auto at = index.position(id);
    if (!at)
        return plan;
    std::optional<std::string_view> current = parent;
    for (std::size_t looked = 0; current && looked < maximumMoveWalk; ++looked) {
        if (*current == id)
            return plan;
        const StructureItem* found = index.find(*current);
        if (!found)
            break;
        current = found->parent ? std::optional<std::string_view>(*found->parent) : std::nullopt;
    }

    std::vector<StructureItem> result = plan;
    StructureItem moved = std::move(result[*at]);
    result.erase(result.begin() + static_cast<std::ptrdiff_t>(*at));
    moved.parent = parent;
    const auto target =
        before ? std::ranges::find(result, *before, &StructureItem::id) : result.end();
    result.insert(target, std::move(moved));
    return result;
}

} // namespace pelorin::StructurePlan
