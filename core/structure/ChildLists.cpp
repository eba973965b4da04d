#include "core/structure/ChildLists.h"

#include <numeric>

namespace pelorin {

// Counts each group's elements, turns the counts into starting places and then places each
// element at the next free place of its group.
ChildLists::ChildLists(const std::vector<std::size_t>& parents, std::size_t groups)
    : starts_(groups + 1, 0) {
    for (const std::size_t parent : parents)
        if (parent != none)
            ++starts_[parent + 1];
    std::partial_sum(starts_.begin(), starts_.end(), starts_.begin());
    elements_.resize(starts_.back());
    std::vector<std::size_t> next(starts_.begin(), starts_.end() - 1);
    for (std::size_t element = 0; element < parents.size(); ++element)
        if (parents[element] != none)
            elements_[next[parents[element]]++] = element;
}

} // namespace pelorin
