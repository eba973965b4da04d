#pragma once

#include <QObject>
#include <QPointer>

#include <vector>

class QDialog;
class QWidget;

namespace pelorin {

// Gives keyboard focus back when a sheet, an alert or a file dialog closes: to the control that
// had it in the window under the sheet when the sheet was shown, and activates that window again,
// which no one else does where no window manager hands focus back. When that control has gone,
// is hidden or is disabled, the first control that Tab reaches inside its closest container still
// shown takes focus, so that the keyboard is never left without a place.
class SheetFocus final : public QObject {
    Q_OBJECT

public:
    // Follows every dialog the application shows from now on: the sheets, their nested sheets,
    // the alerts and the file dialogs alike. Once per application, on the GUI thread.
    static void watchApplication();
    // Follows `sheet` for as long as it lives (once, however often it is called).
    static void follow(QDialog& sheet);

    // The first control that Tab reaches inside `container` (itself excluded) that is shown and
    // enabled; none when there is none.
    static QWidget* firstControl(QWidget& container);

    // The sheet is about to close: the window under it takes the keyboard first.
    void closing();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit SheetFocus(QDialog& sheet);
    void remember();
    void giveBack();

    QDialog& sheet_;
    // The control that had focus under the sheet, then its containers up to its window.
    std::vector<QPointer<QWidget>> opener_;
};

} // namespace pelorin
