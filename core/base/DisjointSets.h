#pragma once

#include <cstddef>
#include <numeric>
#include <vector>

namespace pelorin {

// Sets of the numbers 0 .. count-1 that can be joined: each number starts alone, and two
// numbers are in one set when they have the same root.
class DisjointSets {
public:
    explicit DisjointSets(std::size_t count) : parent_(count) {
        std::iota(parent_.begin(), parent_.end(), std::size_t{0});
    }

    std::size_t root(std::size_t member) {
        while (parent_[member] != member) {
            parent_[member] = parent_[parent_[member]];
            member = parent_[member];
        }
        return member;
    }

    void join(std::size_t a, std::size_t b) { parent_[root(a)] = root(b); }

private:
    std::vector<std::size_t> parent_;
};

} // namespace pelorin
