#pragma once

#include <functional>

namespace pelorin {

// Asked by a view each time it would animate: true when it should change at once instead.
using ReducedMotion = std::function<bool()>;

// The desktop's request for less motion or the user's "reduceAnimations" preference, as
// Appearance applies them to the whole application (its general interface effects).
bool applicationMotionReduced();

} // namespace pelorin
