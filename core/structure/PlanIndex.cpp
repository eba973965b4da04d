#include "core/structure/PlanIndex.h"

namespace pelorin {

PlanIndex::PlanIndex(const std::vector<StructureItem>& plan) : plan_(plan) {
    first_.reserve(plan.size());
    for (std::size_t position = 0; position < plan.size(); ++position)
        first_.try_emplace(plan[position].id, position);
}

void PlanIndex::indexChildren() const {
    if (childrenIndexed_)
        return;
    childrenIndexed_ = true;
    for (std::size_t position = 0; position < plan_.size(); ++position) {
        const StructureItem& item = plan_[position];
        if (item.parent)
            children_[*item.parent].push_back(position);
        else
            topElements_.push_back(position);
    }
}

std::optional<std::size_t> PlanIndex::position(std::string_view id) const {
    const auto found = first_.find(id);
    if (found == first_.end())
        return std::nullopt;
    return found->second;
}

const StructureItem* PlanIndex::find(std::string_view id) const {
    const auto found = position(id);
    return found ? &plan_[*found] : nullptr;
}

const std::vector<std::size_t>&
PlanIndex::children(const std::optional<std::string>& parent) const {
    if (!parent) {
        indexChildren();
        return topElements_;
    }
    return childrenOf(*parent);
}

const std::vector<std::size_t>& PlanIndex::childrenOf(std::string_view id) const {
    static const std::vector<std::size_t> none;
    indexChildren();
    const auto found = children_.find(id);
    return found == children_.end() ? none : found->second;
}

bool PlanIndex::hasChildren(std::string_view id) const {
    indexChildren();
    return children_.contains(id);
}

} // namespace pelorin
