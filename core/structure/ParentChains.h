#pragma once

#include "core/model/StructureItem.h"
#include "core/structure/PlanIndex.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace pelorin {

// Computes one value per plan position from the element's parent chain, visiting each element
// once: linear in the plan, with an explicit stack instead of recursion, however deep or cyclic
// the plan is.
//
// `settled(item)` gives the value of an element that needs nothing from its parent (a top
// element, or one that ends the walk by itself), else nothing. An element whose parent names no
// element, or that lies on a cycle, gets `broken`. Every other element gets `step(item, parent,
// parent's value)`, so elements below a broken one get whatever `step` makes of `broken`.
template <class T, class Settled, class Step>
std::vector<T> foldParentChains(const std::vector<StructureItem>& plan, const PlanIndex& index,
                                Settled settled, const T& broken, Step step) {
    std::vector<std::optional<T>> values(plan.size());
    std::vector<bool> onPath(plan.size(), false);
    std::vector<std::size_t> path;
    const auto parentOf = [&](std::size_t position) {
        const auto& parent = plan[position].parent;
        return parent ? index.position(*parent) : std::nullopt;
    };
    for (std::size_t start = 0; start < plan.size(); ++start) {
        path.assign(1, start);
        onPath[start] = true;
        // Climb until a known value, a settled element, a missing parent or a cycle.
        while (true) {
            const std::size_t current = path.back();
            if (values[current]) {
                onPath[current] = false;
                path.pop_back();
                break;
            }
            if (auto value = settled(plan[current])) {
                values[current] = std::move(value);
            } else if (const auto parent = parentOf(current); !parent || onPath[*parent]) {
                values[current] = broken;
            } else if (!values[*parent]) {
                onPath[*parent] = true;
                path.push_back(*parent);
                continue;
            } else {
                break;
            }
            onPath[current] = false;
            path.pop_back();
            break;
        }
        // Descend again, each element taking its value from its parent's.
        while (!path.empty()) {
            const std::size_t current = path.back();
            const std::size_t parent = *parentOf(current);
            values[current] = step(plan[current], plan[parent], *values[parent]);
            onPath[current] = false;
            path.pop_back();
        }
    }
    std::vector<T> result;
    result.reserve(plan.size());
    for (std::optional<T>& value : values)
        result.push_back(std::move(*value));
    return result;
}

} // namespace pelorin
