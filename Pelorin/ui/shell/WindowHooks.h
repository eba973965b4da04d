#pragma once

#include "Pelorin/ui/advisories/AdvisoryRunner.h"

#include <QObject>

#include <optional>
#include <string>

namespace pelorin {

class Announcer;
class DocumentModel;
class OpenRequests;
class PeriodicTimer;
class Preferences;
class TypedEdits;
class UserActivity;

// Ties the open document model to the life of the main window's content: the typed-edit and
// before-quit hooks, the look for an interrupted run and the first-run walkthrough offer; the
// selection handler; the advisory refresh; the periodic work; the announcement of notices; and
// the file-open requests with their queue. Everything starts once, with `start()`, when the
// content is first shown, and the tasks stop when the hooks go. GUI thread only.
class WindowHooks final : public QObject {
public:
    // What the hooks work with besides the model and the requests; all of it outlives the hooks.
    struct Services {
        Preferences& preferences;
        Announcer& announcer;
        const UserActivity& activity;
        PeriodicTimer& timer;
        TypedEdits& typedEdits;
        AdvisoryRunner::Action refreshAdvisories;
    };

    static constexpr const char* walkthroughSeenKey = "walkthroughSeen";

    WindowHooks(DocumentModel& editor, OpenRequests& requests, Services services,
                QObject* parent = nullptr);
    ~WindowHooks() override;

    void start();
    const AdvisoryRunner& advisories() const { return advisories_; }

private:
    void installTypedEditHooks();
    void installBeforeQuit();
    void offerWalkthrough();
    void followSelection();
    void announceNotice();
    void refreshAdvisories();

    DocumentModel& editor_;
    OpenRequests& requests_;
    Services services_;
    AdvisoryRunner advisories_;
    // The notice as last seen, so only a change to a new text is spoken.
    std::optional<std::string> notice_;
    bool started_ = false;
};

} // namespace pelorin
