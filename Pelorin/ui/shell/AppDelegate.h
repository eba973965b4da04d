#pragma once

#include "Pelorin/ui/shell/OpenRequests.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

namespace pelorin {

// Receives the desktop's two requests: files to open (from the command line, or forwarded by a
// later launch) and quitting. It hands both to the main window through OpenRequests.
class AppDelegate final : public QObject {
    Q_OBJECT

public:
    // Ends the process's event loop; called once, when quitting may go ahead.
    using Quit = std::function<void()>;

    AppDelegate(OpenRequests& requests, Quit quit, QObject* parent = nullptr);

    // One request opens at most one file: the last file of the list. A list without any file
    // (web addresses only) asks for nothing.
    void open(const QList<QUrl>& urls);
    static std::optional<QUrl> requestedFile(const QList<QUrl>& urls);
    // The command line's files and addresses as a request: an argument that starts with "file:",
    // "http:" or "https:" is an address, anything else a path (also one with a colon, such as
    // "Q3:summary.pdf"), made absolute against `workingFolder` so that it means the same in the
    // copy of Pelorin it is handed to.
    static QList<QUrl> launchRequest(const QStringList& arguments, const QString& workingFolder);

    // The one way the application quits (the Quit shortcut, closing the window, SIGTERM and
    // SIGINT): the before-quit hook, when there is one, runs to its end first, whether it
    // succeeds or fails. A quit is never cancelled, and a request made while one is under way is
    // ignored.
    void requestQuit();
    bool quitting() const { return quitting_; }

private:
    OpenRequests& requests_;
    Quit quit_;
    bool quitting_ = false;
};

} // namespace pelorin
