#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pelorin {

// A histogram of 24-bit colours that allocates nothing per pixel: open addressing with a
// multiplicative hash and linear probing, a fast path for a colour equal to the previous one
// (the common case along a scan line), growth only past half load.
class ColorCounter {
public:
    ColorCounter();

    void add(std::uint32_t color) {
        if (keys_[last_] == color) {
            ++counts_[last_];
            return;
        }
        insert(color);
    }

    // Forgets every colour and returns to the first table size, so a counter reused for a smaller
    // count (the words of a line after the whole line) costs what that count holds, not what the
    // largest count before it held.
    void clear();

    std::size_t slotCount() const { return keys_.size(); }
    bool occupied(std::size_t slot) const { return keys_[slot] != empty; }
    std::uint32_t color(std::size_t slot) const { return keys_[slot]; }
    std::int64_t count(std::size_t slot) const { return counts_[slot]; }

    struct Entry {
        std::uint32_t color = 0;
        std::int64_t count = 0;
    };
    // The colour counted most often, the one in the lower slot on equal counts; count 0 when
    // nothing was counted.
    Entry mostFrequent() const;

private:
    static constexpr std::uint32_t empty = 0xFFFFFFFF;

    void insert(std::uint32_t color);
    std::size_t probe(std::uint32_t color) const;
    void grow();

    std::vector<std::uint32_t> keys_;
    std::vector<std::int64_t> counts_;
    std::size_t last_ = 0;
    std::size_t occupied_ = 0;
};

} // namespace pelorin
