#include "Pelorin/ui/widgets/sheets/SheetWindowGuard.h"

#include <QEvent>

namespace pelorin {

SheetWindowGuard::SheetWindowGuard(QWidget& sheet, std::function<void()> onClose)
    : QObject(&sheet), sheet_(sheet), onClose_(std::move(onClose)) {}

void SheetWindowGuard::watch() {
    if (!window_ && sheet_.window() != &sheet_) {
        window_ = sheet_.window();
        window_->installEventFilter(this);
    }
}

bool SheetWindowGuard::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::Close && !leaving_) {
        event->ignore();
        onClose_();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace pelorin
