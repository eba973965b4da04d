#pragma once

#include <cstddef>
#include <limits>
#include <span>
#include <vector>

namespace pelorin {

// The children of every element of a large tree, kept as one list grouped by parent instead of
// a vector per parent. Elements and parents are numbers: an element's number is its place in the
// list of parents it was built from, and each group keeps its elements in that order.
class ChildLists {
public:
    // The parent of an element that belongs to no group.
    static constexpr std::size_t none = std::numeric_limits<std::size_t>::max();

    // No groups.
    ChildLists() : starts_(1, 0) {}
    // `parents[element]` is the group of each element, below `groups`, or `none`.
    ChildLists(const std::vector<std::size_t>& parents, std::size_t groups);

    // The elements of a group, in element order.
    std::span<const std::size_t> of(std::size_t group) const {
        return std::span(elements_).subspan(starts_[group], starts_[group + 1] - starts_[group]);
    }

private:
    std::vector<std::size_t> starts_; // each group's first place in `elements_`, then the end
    std::vector<std::size_t> elements_;
};

} // namespace pelorin
