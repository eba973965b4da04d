#pragma once

#include <chrono>

class QWidget;

namespace pelorin {

// Brings `target` in from transparent to fully shown over `duration` on an ease-out curve, or at
// once when not `animated`. A fade still running on `target` gives way to the new one.
void fadeIn(QWidget& target, std::chrono::milliseconds duration, bool animated);

} // namespace pelorin
