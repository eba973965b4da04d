/*
 * Counts colours in two parallel arrays, where a slot holds a colour and its count. The slot count
 * starts at 64 and only doubles between clears, so it stays a power of two and a bit mask can
 * replace the remainder. The slot used last is remembered for the fast path, and it must be reset
 * whenever the arrays are rebuilt.
 */
#include "core/checks/ColorCounter.h"

#include <algorithm>
#include <utility>

namespace pelorin {

namespace {

constexpr std::size_t firstSlotCount = 64;

} // namespace

ColorCounter::ColorCounter() : keys_(firstSlotCount, empty), counts_(firstSlotCount, 0) {}

void ColorCounter::clear() {
    keys_.assign(firstSlotCount, empty);
    counts_.assign(firstSlotCount, 0);
    occupied_ = 0;
    // A remembered slot such as 100 would lie outside the table once it is back to 64 slots.
    last_ = 0;
}

std::size_t ColorCounter::probe(std::uint32_t color) const {
    const std::size_t mask = keys_.size() - 1;
    std::size_t slot = static_cast<std::uint32_t>(color * 2654435761u) & mask;
    // The search ends because growth leaves at least half of the slots empty between insertions.
    while (keys_[slot] != color && keys_[slot] != empty) {
        slot = (slot + 1) & mask;
    }
    return slot;
}

void ColorCounter::insert(std::uint32_t color) {
    const std::size_t slot = probe(color);
    last_ = slot;
    if (keys_[slot] == color) {
        ++counts_[slot];
        return;
    }
    keys_[slot] = color;
    counts_[slot] = 1;
    ++occupied_;
    // The 33rd colour in 64 slots triggers growth, since 64 is less than 66.
    if (keys_.size() < 2 * occupied_) {
        grow();
    }
}

void ColorCounter::grow() {
    auto oldKeys = std::exchange(keys_, std::vector<std::uint32_t>(keys_.size() * 2, empty));
    // The keys have already been replaced here, so their size is the doubled one and both arrays
    // match.
    auto oldCounts = std::exchange(counts_, std::vector<std::int64_t>(keys_.size(), 0));
    for (std::size_t i = 0; i < oldKeys.size(); ++i) {
        if (oldKeys[i] != empty) {
            const std::size_t slot = probe(oldKeys[i]);
            keys_[slot] = oldKeys[i];
            counts_[slot] = oldCounts[i];
        }
    }
    last_ = 0;
}

ColorCounter::Entry ColorCounter::mostFrequent() const {
    Entry best;
    for (std::size_t slot = 0; slot < keys_.size(); ++slot) {
        if (keys_[slot] != empty && counts_[slot] > best.count) {
            best = {keys_[slot], counts_[slot]};
        }
    }
    return best;
}

} // namespace pelorin
