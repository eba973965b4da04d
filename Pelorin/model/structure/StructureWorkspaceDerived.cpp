#include "Pelorin/model/structure/StructureWorkspaceModel.h"

#include "core/base/Text.h"
#include "core/structure/ContentItemQueries.h"
#include "core/structure/StructurePlan.h"
#include "core/structure/StructureRow.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace pelorin {

namespace {

// Elements deeper than this are not in the list order.
constexpr std::int64_t listDepthLimit = 100;
constexpr std::size_t parentLabelLength = 30;
constexpr std::size_t headerLabelLength = 100;

std::optional<std::int64_t> workspaceContentPage(const PDFInspection& inspection,
                                                 const std::string& id) {
    std::optional<std::int64_t> page;
    visitAllContentItems(inspection, [&](const PDFContentItem& item) {
        if (!page && item.id == id)
            page = item.page;
    });
    return page;
}

// What an element without preview text shows in its place.
std::string workspacePlaceholder(const std::string& role, bool group) {
    if (role == "Figure" || role == "Formula")
        return "No description yet";
    return group ? "Empty group" : "No text on the page";
}

} // namespace

std::vector<StructureItem> StructureWorkspaceModel::ordered() const {
    std::vector<StructureItem> list;
    for (const std::size_t index : orderedIndices())
        list.push_back((*plan_)[index]);
    return list;
}

std::vector<std::size_t> StructureWorkspaceModel::orderedIndices() const {
    std::vector<std::size_t> list;
    for (const auto& [position, depth] : listOrder())
        list.push_back(position);
    return list;
}

std::vector<std::pair<std::size_t, std::int64_t>> StructureWorkspaceModel::listOrder() const {
    // Keyed by views into the plan, which stays as it is meanwhile; no parent is the empty key.
    std::unordered_map<std::string_view, std::vector<std::size_t>> children;
    children.reserve(plan_->size());
    for (std::size_t index = 0; index < plan_->size(); ++index) {
        const auto& parent = (*plan_)[index].parent;
        children[parent ? std::string_view(*parent) : std::string_view()].push_back(index);
    }
    std::vector<std::pair<std::size_t, std::int64_t>> list;
    list.reserve(plan_->size());
    // Each parent's children are listed once, even when several elements share its id.
    std::unordered_set<std::string_view> expanded{std::string_view()};
    expanded.reserve(plan_->size());
    std::vector<std::pair<std::size_t, std::int64_t>> stack;
    const auto push = [&](std::string_view key, std::int64_t depth) {
        const auto found = children.find(key);
        if (found == children.end())
            return;
        for (auto index = found->second.rbegin(); index != found->second.rend(); ++index)
            stack.emplace_back(*index, depth);
    };
    push(std::string_view(), 0);
    while (!stack.empty()) {
        const auto [index, depth] = stack.back();
        stack.pop_back();
        const StructureItem& element = (*plan_)[index];
        list.emplace_back(index, depth);
        if (depth + 1 < listDepthLimit && expanded.insert(element.id).second)
            push(element.id, depth + 1);
    }
    return list;
}

void StructureWorkspaceModel::rebuildRows() {
    std::unordered_set<std::string_view> parents;
    for (const StructureItem& element : *plan_)
        if (element.parent)
            parents.insert(*element.parent);
    groups_.assign(plan_->size(), false);
    for (std::size_t index = 0; index < plan_->size(); ++index)
        groups_[index] = parents.contains((*plan_)[index].id);
    rowPositions_.clear();
    rowDepths_.clear();
    for (const auto& [position, depth] : listOrder()) {
        rowPositions_.push_back(position);
        rowDepths_.push_back(depth);
    }
}

bool StructureWorkspaceModel::swapRowBlocks(std::size_t first, std::size_t second) {
    const auto rowAt = [this](std::size_t position) {
        return static_cast<std::size_t>(std::ranges::find(rowPositions_, position) -
                                        rowPositions_.begin());
    };
    const std::size_t count = rowPositions_.size();
    // A row's block: the row and the deeper rows that follow it.
    const auto blockEnd = [&](std::size_t row) {
        std::size_t end = row + 1;
        while (end < count && rowDepths_[end] > rowDepths_[row])
            ++end;
        return end;
    };
    const std::size_t upper = rowAt(first);
    const std::size_t lower = rowAt(second);
    if (upper >= count || lower >= count || blockEnd(upper) != lower)
        return false;
    const std::size_t end = blockEnd(lower);
    // The element at `first` now is the one listed second: its row keeps the place of the first
    // head, followed by the rows below it; then the other element and the rows below it.
    std::vector<std::size_t> positions{first};
    std::vector<std::int64_t> depths{rowDepths_[upper]};
    const auto take = [&](std::size_t from, std::size_t to) {
        positions.insert(positions.end(), rowPositions_.begin() + static_cast<std::ptrdiff_t>(from),
                         rowPositions_.begin() + static_cast<std::ptrdiff_t>(to));
        depths.insert(depths.end(), rowDepths_.begin() + static_cast<std::ptrdiff_t>(from),
                      rowDepths_.begin() + static_cast<std::ptrdiff_t>(to));
    };
    take(lower + 1, end);
    positions.push_back(second);
    depths.push_back(rowDepths_[lower]);
    take(upper + 1, lower);
    std::ranges::copy(positions, rowPositions_.begin() + static_cast<std::ptrdiff_t>(upper));
    std::ranges::copy(depths, rowDepths_.begin() + static_cast<std::ptrdiff_t>(upper));
    const bool wasGroup = groups_[first];
    groups_[first] = groups_[second];
    groups_[second] = wasGroup;
    return true;
}

StructureWorkspaceModel::Row StructureWorkspaceModel::row(std::size_t index) const {
    const std::size_t position = rowPositions_.at(index);
    const StructureItem& element = (*plan_)[position];
    Row row;
    row.name = StructureRow::name(element.role);
    row.label = label(element);
    row.placeholder = workspacePlaceholder(element.role, groups_[position]);
    if (structureText_)
        row.depth = structureText_->depth(element.id);
    const auto note = notes_.find(element.id);
    row.flagged = note != notes_.end() && note->second.flagged;
    row.id = element.id;
    row.role = element.role;
    return row;
}

std::optional<std::size_t> StructureWorkspaceModel::selectedRow() const {
    return selected_ ? rowOf(*selected_) : std::nullopt;
}

std::optional<std::size_t> StructureWorkspaceModel::rowOf(const std::string& id) const {
    const auto found =
        std::find_if(rowPositions_.begin(), rowPositions_.end(),
                     [&](std::size_t position) { return (*plan_)[position].id == id; });
    return found == rowPositions_.end()
               ? std::nullopt
               : std::optional(static_cast<std::size_t>(found - rowPositions_.begin()));
}

std::int64_t StructureWorkspaceModel::page() const {
    const PDFInspection* checked = inspection();
    if (!checked)
        return 1;
    if (const StructureItem* element = find(selected_); element && !element->content.empty()) {
        if (auto page = workspaceContentPage(*checked, element->content.front()))
            return *page;
    }
    if (!selected_)
        return 1;
    for (const PDFNode& node : checked->nodes)
        if (node.id == *selected_)
            return node.page.value_or(1);
    return 1;
}

std::optional<std::int64_t> StructureWorkspaceModel::canvasPage() const {
    if (overlayModel_) {
        if (auto page = overlayModel_->firstPage(selected_))
            return page;
    }
    if (selected_)
        return page();
    return std::nullopt;
}

bool StructureWorkspaceModel::supported() const {
    const PDFInspection* checked = inspection();
    if (!checked)
        return false;
    if (!checked->nodes.empty())
        return true;
    return checked->authoringReason && checked->authoringReason->empty() && checked->content &&
           !checked->content->empty();
}

std::string StructureWorkspaceModel::unsupportedReason() const {
    const PDFInspection* checked = inspection();
    if (checked && checked->authoringReason && !checked->authoringReason->empty())
        return *checked->authoringReason;
    return "Reopen this PDF to map its page content.";
}

bool StructureWorkspaceModel::changed() const {
    if (plan_->size() != baseline_.size())
        return true;
    for (std::size_t index = 0; index < plan_->size(); ++index)
        if (!((*plan_)[index].comparable() == baseline_[index]))
            return true;
    return false;
}

std::string StructureWorkspaceModel::noText(const StructureItem& element) const {
    const bool group = std::any_of(plan_->begin(), plan_->end(), [&](const StructureItem& other) {
        return other.parent == element.id;
    });
    return workspacePlaceholder(element.role, group);
}

std::string StructureWorkspaceModel::label(const StructureItem& element) const {
    return structureText_ ? structureText_->label(element) : std::string();
}

std::string StructureWorkspaceModel::parentName(const StructureItem& element) const {
    std::string name = StructureRow::name(element.role);
    const std::string text = label(element);
    if (!text.empty())
        name += " · " + Text::graphemePrefix(text, parentLabelLength);
    return name;
}

std::optional<TaggingNote> StructureWorkspaceModel::selectedNote() const {
    if (!selected_)
        return std::nullopt;
    const auto found = notes_.find(*selected_);
    return found == notes_.end() ? std::nullopt : std::optional(found->second);
}

std::vector<StructureWorkspaceModel::Option> StructureWorkspaceModel::commonRoles() const {
    const PDFInspection* checked = inspection();
    // Marking a tag as an artifact would drop an existing tag, so a tagged document offers it
    // only to an element that already is one.
    const bool artifact = !checked || checked->nodes.empty() || role_ == "Artifact";
    std::vector<Option> options;
    for (const std::string& role : StructureItem::commonRoles())
        if (role != "Artifact" || artifact)
            options.push_back({role, StructureRow::name(role)});
    return options;
}

std::vector<StructureWorkspaceModel::Option> StructureWorkspaceModel::moreRoles() const {
    const auto& common = StructureItem::commonRoles();
    std::vector<Option> options;
    for (const std::string& role : StructureItem::roles())
        if (std::find(common.begin(), common.end(), role) == common.end())
            options.push_back({role, StructureRow::name(role)});
    return options;
}

std::shared_ptr<const std::vector<std::size_t>> StructureWorkspaceModel::parentCandidates() const {
    if (!parentCandidates_) {
        std::vector<std::size_t> candidates;
        for (std::size_t position = 0; position < plan_->size(); ++position)
            if ((*plan_)[position].role != "Artifact")
                candidates.push_back(position);
        parentCandidates_ = std::make_shared<const std::vector<std::size_t>>(std::move(candidates));
    }
    return parentCandidates_;
}

const std::vector<StructureWorkspaceModel::Option>& StructureWorkspaceModel::scopeOptions() {
    static const std::vector<Option> options{
        {"", "Unspecified"}, {"Row", "Row"}, {"Column", "Column"}, {"Both", "Both"}};
    return options;
}

std::vector<StructureWorkspaceModel::Option> StructureWorkspaceModel::availableHeaders() const {
    if (headerCells_ && headerCells_->first == selected_)
        return headerCells_->second;
    std::vector<Option> options;
    const std::unordered_map<std::string, std::string> tables =
        selected_ ? StructurePlan::tableIDs(*plan_)
                  : std::unordered_map<std::string, std::string>();
    const auto table = selected_ ? tables.find(*selected_) : tables.end();
    if (table != tables.end()) {
        for (const std::size_t index : orderedIndices()) {
            const StructureItem& element = (*plan_)[index];
            if (element.role != "TH" || element.id == *selected_)
                continue;
            const auto own = tables.find(element.id);
            if (own == tables.end() || own->second != table->second)
                continue;
            const std::string text = label(element);
            options.push_back({element.id, text.empty()
                                               ? "Header with no text"
                                               : Text::graphemePrefix(text, headerLabelLength)});
        }
    }
    headerCells_.emplace(selected_, options);
    return options;
}

bool StructureWorkspaceModel::canEdit() const {
    return host_.canEdit() && prepared_;
}

bool StructureWorkspaceModel::canSave() const {
    return canEdit() && supported();
}

bool StructureWorkspaceModel::canCombine() const {
    return find(selected_) && canEdit();
}

bool StructureWorkspaceModel::canSeparate() const {
    const StructureItem* element = find(selected_);
    return element &&
           ((element->merges && !element->merges->empty()) || element->content.size() >= 2);
}

bool StructureWorkspaceModel::canBuildGroup() const {
    return find(selected_) && canEdit();
}

bool StructureWorkspaceModel::canEditTableGrid() const {
    return canEdit() && std::any_of(plan_->begin(), plan_->end(), [](const StructureItem& element) {
               return element.role == "Table";
           });
}

bool StructureWorkspaceModel::canSuggest() const {
    return find(selected_) && canEdit();
}

bool StructureWorkspaceModel::canReviewImages() const {
    return canEdit();
}

bool StructureWorkspaceModel::canPropose() const {
    return canEdit();
}

bool StructureWorkspaceModel::canSelectRegion() const {
    return canEdit();
}

bool StructureWorkspaceModel::canSplitRuns() const {
    const StructureItem* element = find(selected_);
    const PDFInspection* checked = inspection();
    if (!element || !checked || element->content.size() != 1)
        return false;
    bool runs = false;
    bool found = false;
    visitAllContentItems(*checked, [&](const PDFContentItem& item) {
        if (found || item.id != element->content.front())
            return;
        found = true;
        runs = item.children && !item.children->empty();
    });
    return runs;
}

bool StructureWorkspaceModel::showsUntaggedTools() const {
    const PDFInspection* checked = inspection();
    return checked && checked->nodes.empty();
}

std::optional<std::string> StructureWorkspaceModel::tableFound() const {
    if (auto table = StructurePlan::tableID(selected_.value_or(""), *plan_))
        return table;
    const auto first = std::find_if(plan_->begin(), plan_->end(), [](const StructureItem& element) {
        return element.role == "Table";
    });
    return first == plan_->end() ? std::nullopt : std::optional(first->id);
}

bool StructureWorkspaceModel::replacesDraft() const {
    const auto& project = host_.project();
    return project && project->edits.structure.has_value();
}

const std::optional<LocalProject>& StructureWorkspaceModel::project() const {
    return host_.project();
}

} // namespace pelorin
