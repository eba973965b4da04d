#pragma once

#include <cstddef>
#include <functional>
#include <utility>

namespace pelorin::engine {

// Runs `work(part)` for every part from 0 to `parts` - 1, side by side: part 0 on the calling
// thread and each other one on a thread of its own (on the calling thread too, when the system
// refuses another thread). Returns once all are done; throws what the lowest failing part threw.
void sideBySide(std::size_t parts, const std::function<void(std::size_t part)>& work);

// The bounds of part `part` of `count` entries cut into `parts` runs of nearly equal length:
// [first, second).
inline std::pair<std::size_t, std::size_t> partOf(std::size_t count, std::size_t parts,
                                                  std::size_t part) {
    return {count * part / parts, count * (part + 1) / parts};
}

} // namespace pelorin::engine
