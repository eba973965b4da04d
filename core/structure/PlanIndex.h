#pragma once

#include "core/model/StructureItem.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace pelorin {

// Lookups over one structure plan, each built once in a single pass so that an operation never
// scans the plan per element: the position of the first element with each id, and (on first use)
// the positions of each element's children in plan order. The index refers into the plan, which
// must outlive it and stay unchanged while the index is used. An index belongs to one operation
// and is not shared between threads.
class PlanIndex {
public:
    explicit PlanIndex(const std::vector<StructureItem>& plan);

    // Position of the first element with this id.
    std::optional<std::size_t> position(std::string_view id) const;
    // The first element with this id, or null.
    const StructureItem* find(std::string_view id) const;
    // Positions of the elements whose parent is `parent`, in plan order; absent means the top
    // elements.
    const std::vector<std::size_t>& children(const std::optional<std::string>& parent) const;
    // Positions of the elements whose parent is `id`, in plan order.
    const std::vector<std::size_t>& childrenOf(std::string_view id) const;
    bool hasChildren(std::string_view id) const;
    // True when no two elements of the plan share an id.
    bool idsDistinct() const { return first_.size() == plan_.size(); }

private:
    void indexChildren() const;

    const std::vector<StructureItem>& plan_;
    std::unordered_map<std::string_view, std::size_t> first_;
    mutable bool childrenIndexed_ = false;
    mutable std::unordered_map<std::string_view, std::vector<std::size_t>> children_;
    mutable std::vector<std::size_t> topElements_;
};

} // namespace pelorin
