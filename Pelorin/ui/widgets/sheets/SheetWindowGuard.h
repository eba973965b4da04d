#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace pelorin {

// Stands between a sheet and the window that presents it: when that window is asked to close
// (its title bar's close button, Escape on the dialog, the window manager), the close is refused
// and `onClose` runs instead, so that the sheet's model decides (it saves, asks or cancels, and
// closes the sheet itself). Once the sheet leaves for real, closes go through.
class SheetWindowGuard final : public QObject {
public:
    SheetWindowGuard(QWidget& sheet, std::function<void()> onClose);

    // Starts watching the sheet's window, once it has one; called from the sheet's showEvent.
    void watch();

    // The sheet is leaving: its window's close is no longer refused.
    void leave() { leaving_ = true; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& sheet_;
    std::function<void()> onClose_;
    QPointer<QWidget> window_;
    bool leaving_ = false;
};

} // namespace pelorin
