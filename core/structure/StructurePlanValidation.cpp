#include "core/base/LocalError.h"
#include "core/base/Text.h"
#include "core/structure/ContentItemQueries.h"
#include "core/structure/PlanIndex.h"
#include "core/structure/StructurePlan.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <unordered_set>

namespace pelorin::StructurePlan {
namespace {

constexpr std::size_t maximumElements = 100'000;
constexpr std::size_t maximumChain = 100; // an element and its ancestors
constexpr std::int64_t maximumSpan = 1'000;
constexpr std::size_t maximumHeaders = 1'000;

[[noreturn]] void refuse(const char* sentence) {
    throw LocalError::message(sentence);
}

void checkIdentifiers(const std::vector<StructureItem>& plan) {
    constexpr const char* sentence = "Structure elements must have unique identifiers.";
    if (plan.empty() || plan.size() > maximumElements)
        refuse(sentence);
    std::unordered_set<std::string_view> seen;
    seen.reserve(plan.size());
    for (const StructureItem& item : plan)
        if (!seen.insert(item.id).second)
            refuse(sentence);
}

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
    const std::vector<std::string>& headers = *item.headers;
    std::unordered_set<std::string_view> distinct(headers.begin(), headers.end());
    if (headers.size() > maximumHeaders || distinct.size() != headers.size())
        refuse("Choose each associated header once.");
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

// Ids are unique by now, so a cycle can only end by passing the chain limit.
void checkParentChain(const StructureItem& item, const PlanIndex& index) {
    std::size_t ancestors = 0;
    for (auto parent = item.parent; parent;) {
        const StructureItem* found = index.find(*parent);
        if (!found || ++ancestors >= maximumChain || found->role == "Artifact")
            refuse("A parent is missing, cyclic, too deeply nested or an artifact.");
        parent = found->parent;
    }
}

void checkExistingTags(const std::vector<StructureItem>& plan, const PDFInspection& inspection,
                       const PlanIndex& index) {
    std::unordered_set<std::string_view> existing;
    for (const PDFNode& node : inspection.nodes)
        existing.insert(node.id);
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
    std::unordered_set<std::string> covered;
    for (const PDFContentItem& item : coveredContent(inspection, assigned))
        covered.insert(item.id);
    if (!unique || covered != assigned)
        refuse("Assign every page-content item exactly once.");

    // Form controls and links keep their roles; an id listed twice keeps its first kind.
    std::unordered_map<std::string_view, std::string_view> requiredRole;
    if (!inspection.content)
        return;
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

} // namespace

std::unordered_map<std::string, std::string> tableIDs(const std::vector<StructureItem>& plan) {
    const PlanIndex index(plan);
    std::unordered_map<std::string, std::string> tables;
    // A walk that meets an id twice repeats ids that were not tables, so it ends at the limit
    // without an entry, as a visited set would end it.
    for (const StructureItem& item : plan) {
        std::optional<std::string_view> current = item.id;
        for (std::size_t looked = 0; current && looked < maximumChain; ++looked) {
            const StructureItem* found = index.find(*current);
            if (!found)
                break;
            if (found->role == "Table") {
                tables.try_emplace(item.id, found->id);
                break;
            }
            current =
                found->parent ? std::optional<std::string_view>(*found->parent) : std::nullopt;
        }
    }
    return tables;
}

std::optional<std::string> tableID(std::string_view id, const std::vector<StructureItem>& plan) {
    const auto tables = tableIDs(plan);
    const auto found = tables.find(std::string(id));
    if (found == tables.end())
        return std::nullopt;
    return found->second;
}

void validate(const std::vector<StructureItem>& plan, const PDFInspection& inspection) {
    checkIdentifiers(plan);
    const PlanIndex index(plan);
    const auto tables = tableIDs(plan);
    for (const StructureItem& item : plan) {
        checkRole(item);
        checkCellAttributes(item);
        checkHeaders(item, index, tables);
        checkLanguage(item);
        checkArtifact(item);
        checkParentChain(item, index);
    }
    if (!inspection.nodes.empty())
        checkExistingTags(plan, inspection, index);
    else
        checkContentAssignment(plan, inspection);
}

} // namespace pelorin::StructurePlan
