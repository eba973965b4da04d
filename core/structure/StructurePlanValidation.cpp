#include "core/base/Distinct.h"
#include "core/base/Text.h"
#include "core/structure/ContentItemQueries.h"
#include "core/structure/ParentChains.h"
#include "core/structure/PlanEdit.h"
#include "core/structure/PlanIndex.h"
#include "core/structure/StructurePlan.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <unordered_set>

namespace pelorin::StructurePlan {
namespace {

constexpr std::size_t maximumChain = 100; // an element and its ancestors
constexpr std::int64_t maximumSpan = 1'000;
constexpr std::size_t maximumHeaders = 1'000;

using PlanEdit::refuse;

constexpr const char* uniqueIdentifiers = "Structure elements must have unique identifiers.";

void checkRole(const StructureItem& item) {
    const auto& roles = StructureItem::roles();
    if (std::ranges::find(roles, item.role) == roles.end())
        refuse("This structure contains an unsupported role.");
}

bool validSpan(const std::optional<std::int64_t>& span) {
    return !span || (*span >= 1 && *span <= maximumSpan);
}

void checkCellAttributes(const StructureItem& item) {
    if (!item.scope && !item.rowSpan && !item.colSpan && !item.headers)
        return;
    const std::string scope = item.scope.value_or("");
    const bool isCell = item.role == "TH" || item.role == "TD";
    const bool knownScope = scope.empty() || scope == "Row" || scope == "Column" || scope == "Both";
    if (!isCell || !knownScope || (item.role != "TH" && !scope.empty()) ||
        !validSpan(item.rowSpan) || !validSpan(item.colSpan))
        refuse("Only table cells can have table attributes, and only header cells can have a "
               "scope. Use spans from 1 to 1,000.");
}

void checkHeaders(const StructureItem& item, const PlanIndex& index,
                  const std::unordered_map<std::string, std::string>& tables) {
    if (!item.headers)
        return;
    constexpr const char* once = "Choose each associated header once.";
    const std::vector<std::string>& headers = *item.headers;
    if (headers.size() > maximumHeaders || !allDistinct(headers))
        refuse(once);
    const auto table = tables.find(item.id);
    for (const std::string& header : headers) {
        const StructureItem* headerCell = index.find(header);
        const auto headerTable = tables.find(header);
        if (header == item.id || !headerCell || headerCell->role != "TH" || table == tables.end() ||
            headerTable == tables.end() || headerTable->second != table->second)
            refuse("Associated headers must be header cells in the same table. Repair these "
                   "relationships before moving or changing a referenced header.");
    }
}

void checkLanguage(const StructureItem& item) {
    if (item.language && !item.language->empty() && !Text::isLanguageTag(*item.language))
        refuse("Use a language code such as en-GB or hi.");
}

void checkArtifact(const StructureItem& item) {
    if (item.role == "Artifact" && item.content.empty())
        refuse("An artifact must contain page content.");
}

// Per element: the number of its ancestors, or -1 when its chain has a missing parent, a cycle,
// more than 99 ancestors or an Artifact ancestor.
std::vector<int> ancestorCounts(const std::vector<StructureItem>& plan, const PlanIndex& index) {
    return foldParentChains<int>(
        plan, index,
        [](const StructureItem& item) { return item.parent ? std::nullopt : std::optional(0); }, -1,
        [](const StructureItem&, const StructureItem& parent, int above) {
            const bool sound = above >= 0 && parent.role != "Artifact" &&
                               above + 1 < static_cast<int>(maximumChain);
            return sound ? above + 1 : -1;
        });
}

void checkExistingTags(const std::vector<StructureItem>& plan, const PDFInspection& inspection,
                       const PlanIndex& index) {
    const auto existing = PlanEdit::nodeIDs(inspection);
    std::unordered_set<std::string_view> merged;
    for (const StructureItem& item : plan) {
        if (!item.merges || item.merges->empty())
            continue;
        bool sound = existing.contains(item.id);
        for (const std::string& id : *item.merges)
            sound = sound && merged.insert(id).second && existing.contains(id) && !index.find(id);
        if (!sound)
            refuse("Each existing tag can be combined once, into another existing tag.");
    }
    for (const std::string_view id : existing)
        if (!index.find(id) && !merged.contains(id))
            refuse("Keep existing elements so their content associations remain intact.");
}

void checkContentAssignment(const std::vector<StructureItem>& plan,
                            const PDFInspection& inspection) {
    std::unordered_set<std::string> assigned;
    bool unique = true;
    for (const StructureItem& item : plan)
        for (const std::string& id : item.content)
            unique = assigned.insert(id).second && unique;
    // Equal sets: every covered id is assigned, and as many distinct ids are covered.
    std::unordered_set<std::string_view> covered;
    bool onlyAssigned = true;
    visitCoveredContent(inspection, assigned, [&](const PDFContentItem& item) {
        onlyAssigned = onlyAssigned && assigned.contains(item.id);
        covered.insert(item.id);
    });
    if (!unique || !onlyAssigned || covered.size() != assigned.size())
        refuse("Assign every page-content item exactly once.");

    // Form controls and links keep their roles; an id listed twice keeps its first kind.
    if (!inspection.content)
        return;
    std::unordered_map<std::string_view, std::string_view> requiredRole;
    for (const PDFContentItem& item : *inspection.content)
        if (item.kind == "form" || item.kind == "link")
            requiredRole.try_emplace(item.id, item.kind == "form" ? "Form" : "Link");
    for (const StructureItem& item : plan)
        for (const std::string& id : item.content) {
            const auto required = requiredRole.find(id);
            if (required != requiredRole.end() && required->second != item.role)
                refuse("A form control or link must keep its matching Form or Link role and "
                       "cannot become an artifact.");
        }
}

std::unordered_map<std::string, std::string> tablesOf(const std::vector<StructureItem>& plan,
                                                      const PlanIndex& index) {
    // Per element: its nearest Table and how many steps up it stands. A walk that meets an id
    // twice repeats ids that were not tables, so a cycle ends without an entry.
    struct Nearest {
        std::size_t distance = 0;
        const std::string* table = nullptr;
    };
    const std::vector<Nearest> nearest = foldParentChains<Nearest>(
        plan, index,
        [](const StructureItem& item) -> std::optional<Nearest> {
            if (item.role == "Table")
                return Nearest{0, &item.id};
            if (!item.parent)
                return Nearest{};
            return std::nullopt;
        },
        Nearest{},
        [](const StructureItem&, const StructureItem&, const Nearest& above) {
            // At most 100 elements are looked at: the element and 99 above it.
            if (!above.table || above.distance + 1 >= maximumChain)
                return Nearest{};
            return Nearest{above.distance + 1, above.table};
        });
    std::unordered_map<std::string, std::string> tables;
    for (const StructureItem& item : plan) {
        // A walk starts at the first element with the id, as every id lookup does.
        const Nearest& found = nearest[*index.position(item.id)];
        if (found.table)
            tables.try_emplace(item.id, *found.table);
    }
    return tables;
}

} // namespace

std::unordered_map<std::string, std::string> tableIDs(const std::vector<StructureItem>& plan) {
    return tablesOf(plan, PlanIndex(plan));
}

std::optional<std::string> tableID(std::string_view id, const std::vector<StructureItem>& plan) {
    // The walk of `tablesOf` for one id, without indexing the whole plan: up from the first
    // element with the id through the first element named by each parent, to the first Table
    // among at most 100 elements. A top element, a parent that names no element or a cycle
    // without a Table ends it without one.
    const auto first = [&plan](std::string_view wanted) -> const StructureItem* {
        const auto found = std::ranges::find(plan, wanted, &StructureItem::id);
        return found == plan.end() ? nullptr : &*found;
    };
    const StructureItem* item = first(id);
    for (std::size_t looked = 0; item && looked < maximumChain; ++looked) {
        if (item->role == "Table")
            return item->id;
        if (!item->parent)
            return std::nullopt;
        item = first(*item->parent);
    }
    return std::nullopt;
}

void validateTexts(const StructureItem& element) {
    checkLanguage(element);
}

void validate(const std::vector<StructureItem>& plan, const PDFInspection& inspection) {
    if (plan.empty() || plan.size() > maximumElements)
        refuse(uniqueIdentifiers);
    const PlanIndex index(plan);
    if (!index.idsDistinct())
        refuse(uniqueIdentifiers);
    const auto tables = tablesOf(plan, index);
    const std::vector<int> ancestors = ancestorCounts(plan, index);
    for (std::size_t position = 0; position < plan.size(); ++position) {
        const StructureItem& item = plan[position];
        checkRole(item);
        checkCellAttributes(item);
        checkHeaders(item, index, tables);
        checkLanguage(item);
        checkArtifact(item);
        if (ancestors[position] < 0)
            refuse("A parent is missing, cyclic, too deeply nested or an artifact.");
    }
    if (!inspection.nodes.empty())
        checkExistingTags(plan, inspection, index);
    else
        checkContentAssignment(plan, inspection);
}

} // namespace pelorin::StructurePlan
