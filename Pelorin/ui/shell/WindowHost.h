#pragma once

#include <QPointer>
#include <QWidget>

namespace pelorin {

// The window that shows the workspace content, held weakly: empty until the content is placed
// in a window, and empty again once that window is gone.
struct WindowHost {
    QPointer<QWidget> window;
};

} // namespace pelorin
