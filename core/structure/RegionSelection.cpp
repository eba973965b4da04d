#include "core/structure/RegionSelection.h"

#include "core/base/LocalError.h"
#include "core/structure/PlanEdit.h"
#include "core/structure/PlanIndex.h"
#include "core/structure/StructurePlan.h"

#include <algorithm>
#include <unordered_set>

namespace pelorin::RegionSelection {
namespace {

[[noreturn]] void refuse(const char* sentence) {
    throw LocalError::message(sentence);
}

bool holdsAny(const StructureItem& item, const Selection& content) {
    return std::ranges::any_of(item.content,
                               [&](const std::string& id) { return content.contains(id); });
}

std::unordered_set<std::string> ownerSet(const Selection& content,
                                         const std::vector<StructureItem>& plan) {
    const std::vector<std::string> ids = owners(content, plan);
    return {ids.begin(), ids.end()};
}

} // namespace

std::vector<std::string> owners(const Selection& content, const std::vector<StructureItem>& plan) {
    if (content.empty())
        refuse("Select at least one content item.");
    std::vector<const StructureItem*> found;
    Selection held;
    for (const StructureItem& item : plan) {
        if (!holdsAny(item, content))
            continue;
        found.push_back(&item);
        held.insert(item.content.begin(), item.content.end());
    }
    if (held != content)
        refuse("This region includes part of a combined element. Split that element first or "
               "select all of its content.");
    const PlanIndex index(plan);
    std::vector<std::string> ids;
    for (const StructureItem* owner : found) {
        if (index.hasChildren(owner->id))
            refuse("Select leaf content elements. Their parent containers remain in Structure "
                   "workspace.");
        ids.push_back(owner->id);
    }
    return ids;
}

std::vector<StructureItem> assign(const std::string& role, const Selection& content,
                                  const std::vector<StructureItem>& plan,
                                  const PDFInspection& inspection) {
    const std::unordered_set<std::string> owning = ownerSet(content, plan);
    std::vector<StructureItem> result = plan;
    for (StructureItem& item : result)
        if (owning.contains(item.id))
            item.role = role;
    StructurePlan::validate(result, inspection);
    return result;
}

std::pair<std::vector<StructureItem>, std::string> group(const Selection& content,
                                                         const std::vector<StructureItem>& plan,
                                                         const PDFInspection& inspection) {
    const std::unordered_set<std::string> owning = ownerSet(content, plan);
    std::vector<const StructureItem*> elements;
    for (const StructureItem& item : plan)
        if (owning.contains(item.id))
            elements.push_back(&item);
    const auto refused = [&](const StructureItem* item) {
        return item->parent != elements.front()->parent || item->role == "Artifact" ||
               item->role == "TH" || item->role == "TD";
    };
    if (elements.empty() || std::ranges::any_of(elements, refused))
        refuse("Group meaningful content with the same parent. Use the table tools for cells.");
    const std::string anchor = elements.front()->id;
    StructureItem section = PlanEdit::newElement("Sect", elements.front()->parent);
    std::string sectionID = section.id;
    std::vector<StructureItem> result = plan;
    for (StructureItem& item : result)
        if (owning.contains(item.id))
            item.parent = sectionID;
    const auto place = std::ranges::find(result, anchor, &StructureItem::id);
    result.insert(place, std::move(section));
    StructurePlan::validate(result, inspection);
    return {std::move(result), std::move(sectionID)};
}

} // namespace pelorin::RegionSelection
