#include "Pelorin/ui/widgets/sheets/SheetFocus.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QTimer>

namespace pelorin {

namespace {

bool canTakeFocus(const QWidget& widget) {
    return widget.isVisible() && widget.isEnabled() && widget.focusPolicy() != Qt::NoFocus;
}

// Starts following each dialog as it is first shown, and tells its follower when it is about to
// close. An application's filter sees an event before the dialog's own filters do: the new
// follower still sees this first Show, and the close reaches it although a closing dialog eats
// its own close event.
class DialogWatch final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if ((type != QEvent::Show && type != QEvent::Close) || !watched->isWidgetType())
            return false;
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (!dialog)
            return false;
        if (type == QEvent::Show)
            SheetFocus::follow(*dialog);
        else if (auto* follower =
                     dialog->findChild<SheetFocus*>(QString(), Qt::FindDirectChildrenOnly))
            follower->closing();
        return false;
    }
};

} // namespace

void SheetFocus::watchApplication() {
    static const QString name = QStringLiteral("sheetFocus.watch");
    QCoreApplication* application = QApplication::instance();
    if (!application || application->findChild<QObject*>(name, Qt::FindDirectChildrenOnly))
        return;
    auto* watch = new DialogWatch(application);
    watch->setObjectName(name);
    application->installEventFilter(watch);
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

void SheetFocus::closing() {
    // The window under the sheet takes the keyboard while the sheet still has it: once the sheet
    // is hidden, the display has already sent the keyboard elsewhere, and a request made with
    // the time of the last input the application saw would be too old to bring it back.
    QWidget* under = sheet_.parentWidget() ? sheet_.parentWidget()->window() : nullptr;
    if (!under || !under->isVisible())
        return;
    under->activateWindow();
    // A close that is refused (a sheet that asks first) leaves the sheet open: it takes the
    // keyboard back unless what it asks with has it.
    QTimer::singleShot(0, this, [this] {
        if (sheet_.isVisible() && QApplication::activeModalWidget() == &sheet_)
            sheet_.activateWindow();
    });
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
    // Activated once the hidden sheet no longer blocks it, unless another sheet took its place.
    QWidget* window = target->window();
    QTimer::singleShot(0, window, [window] {
        const QWidget* modal = QApplication::activeModalWidget();
        if (!window->isActiveWindow() && (!modal || modal == window))
            window->activateWindow();
    });
}

} // namespace pelorin
