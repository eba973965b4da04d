#pragma once

#include <QObject>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace pelorin {

class AgentController;
class DocumentModel;

// One workspace sheet of the main window and the flag that presents it: the sheet shows while
// `shown` is true, and closing it calls `reset`. `owner` signals through the notify signal of
// its property `property` whenever the flag may have changed.
struct SheetEntry {
    const char* identifier;
    QString title;
    // The size the sheet asks for; nothing for a sheet that lays itself out at its own size.
    std::optional<QSize> wanted;
    QObject* owner;
    const char* property;
    std::function<bool()> shown;
    std::function<void()> reset;
};

// Every sheet of the main window, in the order they are presented when several flags are set.
std::vector<SheetEntry> sheetRegistry(DocumentModel& editor, AgentController& agents);

} // namespace pelorin
