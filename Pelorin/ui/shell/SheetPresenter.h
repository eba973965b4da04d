#pragma once

#include "Pelorin/ui/shell/SheetRegistry.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

#include <QDialog>
class QWidget;

namespace pelorin {

// Presents the main window's sheets from their flags: one window-modal sheet at a time, the
// first set flag in the registry's order; closing a sheet resets its flag, and the next set
// flag then presents its sheet. A flag cleared elsewhere closes its sheet.
class SheetPresenter final : public QObject {
    Q_OBJECT

public:
    // The content of a sheet; `close` dismisses it.
    using Build = std::function<QWidget*(const SheetEntry& entry, std::function<void()> close)>;
    // The size a sheet that sizes itself takes until its workspace exists.
    // The size of a sheet that names none: its content's width and the height its text takes
    // at that width, so that a short column is not set in a large, mostly empty window.
    static QSize naturalSize(QWidget& content);

    SheetPresenter(QWidget& anchor, std::vector<SheetEntry> entries, Build build,
                   QObject* parent = nullptr);

    // The open sheet, if any.
    QDialog* current() const { return current_; }
    // Runs after the sheet `identifier` closed and its flag was reset.
    void setAfterClose(const char* identifier, std::function<void()> action);

private slots:
    void present();

private:
    void open(std::size_t index);
    void closed(std::size_t index);

    QWidget& anchor_;
    std::vector<SheetEntry> entries_;
    std::vector<std::function<void()>> afterClose_;
    Build build_;
    QPointer<QDialog> current_;
    std::size_t currentIndex_ = 0;
    bool closing_ = false;
};

} // namespace pelorin
