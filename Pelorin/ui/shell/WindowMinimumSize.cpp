#include "Pelorin/ui/shell/WindowMinimumSize.h"

#include <QEvent>

namespace pelorin {

WindowMinimumSize::WindowMinimumSize(QWidget& content, QSize size, WindowHost& host)
    : QObject(&content), content_(content), size_(size), host_(host) {
    content_.installEventFilter(this);
    record();
}

bool WindowMinimumSize::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)
        record();
    return false;
}

void WindowMinimumSize::record() {
    host_.window = content_.window();
    if (applied_)
        return;
    applied_ = true;
    content_.setMinimumSize(size_);
}

} // namespace pelorin
