#pragma once

#include "Pelorin/model/shell/PeriodicTimer.h"
#include "Pelorin/ui/shell/InputActivity.h"
#include "Pelorin/ui/shell/TypedEdits.h"
#include "Pelorin/ui/shell/WindowHooks.h"
#include "Pelorin/ui/widgets/Announcer.h"

#include <QObject>

class QWidget;

namespace pelorin {

// The main window's hooks on this desktop: the person's activity from the application's input
// events, a Qt timer for the periodic work, notices spoken through the window's announcer.
// Created when the window is first shown; everything stops when it goes.
class DesktopHooks final : public QObject {
public:
    DesktopHooks(QWidget& window, DocumentModel& editor, OpenRequests& requests,
                 Announcer& announcer, TypedEdits& typedEdits);

    WindowHooks& hooks() { return hooks_; }

private:
    InputActivity activity_;
    QtPeriodicTimer timer_;
    WindowHooks hooks_;
};

} // namespace pelorin
