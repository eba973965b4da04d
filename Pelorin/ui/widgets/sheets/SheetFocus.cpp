#include "Pelorin/ui/widgets/sheets/SheetFocus.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>

namespace pelorin {

namespace {

bool canTakeFocus(const QWidget& widget) {
    return widget.isVisible() && widget.isEnabled() && widget.focusPolicy() != Qt::NoFocus;
}

// Starts following each dialog as it is first shown. An application's filter sees the event
// before the dialog's own filters do, so the new follower still sees this first Show.
class DialogWatch final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType())
            if (auto* dialog = qobject_cast<QDialog*>(watched))
                SheetFocus::follow(*dialog);
        return false;
    }
};

} // namespace

void SheetFocus::watchApplication() {
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || application->findChild<DialogWatch*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    application->installEventFilter(new DialogWatch(application));
}

void SheetFocus::follow(QDialog& sheet) {
    if (!sheet.findChild<SheetFocus*>(QString(), Qt::FindDirectChildrenOnly))
        new SheetFocus(sheet);
}

SheetFocus::SheetFocus(QDialog& sheet) : QObject(&sheet), sheet_(sheet) {
    sheet_.installEventFilter(this);
}

QWidget* SheetFocus::firstControl(QWidget& container) {
    for (QWidget* each = container.nextInFocusChain(); each && each != &container;
         each = each->nextInFocusChain()) {
        if (each->window() != container.window())
            break;
        if (container.isAncestorOf(each) && !each->focusProxy() && canTakeFocus(*each) &&
            (each->focusPolicy() & Qt::TabFocus))
            return each;
    }
    return nullptr;
}

bool SheetFocus::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &sheet_ && event->type() == QEvent::Show)
        remember();
    else if (watched == &sheet_ && event->type() == QEvent::Hide)
        giveBack();
    return false;
}

void SheetFocus::remember() {
    opener_.clear();
    QWidget* under = sheet_.parentWidget() ? sheet_.parentWidget()->window() : nullptr;
    if (!under)
        return;
    // The window keeps its focused control while the sheet holds the keyboard.
    for (QWidget* each = under->focusWidget(); each && each != under; each = each->parentWidget())
        opener_.emplace_back(each);
    opener_.emplace_back(under);
}

void SheetFocus::giveBack() {
    QWidget* target = nullptr;
    for (const QPointer<QWidget>& each : opener_) {
        if (!each || !each->isVisible())
            continue;
        if (each == opener_.front() && canTakeFocus(*each) && !each->isWindow())
            target = each;
        else
            target = firstControl(*each);
        if (target)
            break;
    }
    opener_.clear();
    if (!target)
        return;
    target->setFocus(Qt::OtherFocusReason);
    if (QWidget* window = target->window(); !window->isActiveWindow())
        window->activateWindow();
}

} // namespace pelorin
