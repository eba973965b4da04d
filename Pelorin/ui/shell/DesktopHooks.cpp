#include "Pelorin/ui/shell/DesktopHooks.h"

#include "Pelorin/model/document/DocumentModel.h"

namespace pelorin {

DesktopHooks::DesktopHooks(QWidget& window, DocumentModel& editor, OpenRequests& requests,
                           Announcer& announcer, TypedEdits& typedEdits)
    : QObject(&window), activity_(SystemClock::shared()),
      hooks_(editor, requests,
             WindowHooks::Services{editor.preferences(), announcer, activity_, timer_, typedEdits,
                                   [&editor] { return editor.refreshAdvisories(); }}) {}

} // namespace pelorin
