#include "Pelorin/ui/DesktopHooks.h"

#include "Pelorin/model/DocumentModel.h"

#include <QLabel>

namespace pelorin {

namespace {

// A label the screen reader hears but nobody sees: one pixel in the window's corner, kept
// shown because the accessibility layer ignores hidden widgets.
QLabel* statusLabel(QWidget& window) {
    auto* label = new QLabel(&window);
    label->setObjectName(QStringLiteral("workspace.announcements"));
    label->setGeometry(0, 0, 1, 1);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->show();
    return label;
}

} // namespace

DesktopHooks::DesktopHooks(QWidget& window, DocumentModel& editor, OpenRequests& requests)
    : QObject(&window), status_(statusLabel(window)), announcer_(*status_),
      activity_(SystemClock::shared()),
      hooks_(editor, requests,
             WindowHooks::Services{editor.preferences(), announcer_, activity_, timer_, typedEdits_,
                                   // The advisory checks come with their workspace; until then
                                   // a refresh has nothing to do.
                                   [] { return QtFuture::makeReadyFuture(); }}) {}

} // namespace pelorin
