#pragma once

#include "Pelorin/ui/shell/WindowHost.h"

#include <QObject>
#include <QSize>

namespace pelorin {

// Gives the workspace content its least size, once, and records the window it is placed in
// (again whenever it moves to another window).
class WindowMinimumSize final : public QObject {
    Q_OBJECT

public:
    WindowMinimumSize(QWidget& content, QSize size, WindowHost& host);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void record();

    QWidget& content_;
    QSize size_;
    WindowHost& host_;
    bool applied_ = false;
};

} // namespace pelorin
