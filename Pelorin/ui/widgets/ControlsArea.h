#pragma once

#include <QAbstractScrollArea>

namespace pelorin {

// Makes `area`, a scroll area that holds controls (a form, findings with their buttons), no stop
// of its own for the keyboard: Tab reaches the controls inside and the area scrolls to each,
// while a focusable area would be an unnamed, empty stop for a screen reader.
inline void holdsControls(QAbstractScrollArea& area) {
    area.setFocusPolicy(Qt::NoFocus);
}

} // namespace pelorin
