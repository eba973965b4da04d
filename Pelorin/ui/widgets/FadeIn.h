#pragma once

#include <chrono>

class QWidget;

namespace pelorin {

// Brings `target` in from transparent to fully shown over `duration` on an ease-out curve, or at
// once when not `animated`. A fade still running on `target` gives way to the new one. Only one
// widget fades at a time along a line of parents and children, and the fade leaves nothing
// behind when it ends: Qt paints a widget whose parent also fades with two painters at once on
// one surface, which it refuses (and warns about) at every repaint.
void fadeIn(QWidget& target, std::chrono::milliseconds duration, bool animated);

} // namespace pelorin
