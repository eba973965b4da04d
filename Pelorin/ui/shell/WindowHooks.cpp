#include "Pelorin/ui/shell/WindowHooks.h"

#include "Pelorin/model/document/DocumentModel.h"
#include "Pelorin/model/settings/Preferences.h"
#include "Pelorin/model/shell/PeriodicTimer.h"
#include "Pelorin/ui/shell/OpenRequests.h"
#include "Pelorin/ui/shell/TypedEdits.h"
#include "Pelorin/ui/widgets/Announcer.h"

#include <QPointer>

#include <utility>

namespace pelorin {

WindowHooks::WindowHooks(DocumentModel& editor, OpenRequests& requests, Services services,
                         QObject* parent)
    : QObject(parent), editor_(editor), requests_(requests), services_(std::move(services)),
      advisories_(std::move(services_.refreshAdvisories)) {}

WindowHooks::~WindowHooks() {
    if (started_)
        services_.timer.stop();
}

void WindowHooks::start() {
    if (std::exchange(started_, true))
        return;
    installTypedEditHooks();
    installBeforeQuit();
    editor_.checkForInterruptedSession();
    offerWalkthrough();

    notice_ = editor_.notice();
    connect(&editor_, &DocumentModel::selectedNodeChanged, this, &WindowHooks::followSelection);
    connect(&editor_, &DocumentModel::noticeChanged, this, &WindowHooks::announceNotice);
    connect(&editor_, &DocumentModel::projectChanged, this, &WindowHooks::refreshAdvisories);
    refreshAdvisories();

    QPointer<WindowHooks> self(this);
    editor_.runPeriodicWork(services_.timer, services_.activity, [self] {
        if (self)
            self->services_.typedEdits.autosave(self->editor_);
    });

    // A file asked for before the window was shown arrives at once; one asked for while the
    // model is busy, or while a sheet holds a working copy of the open project, waits in the
    // model's queue (only the newest, the notice saying so) until the model is free and that
    // sheet has closed. It starts on the next turn, once the work that freed the model has
    // finished showing its outcome, so the new file's progress is never mixed with what the last
    // work leaves behind.
    requests_.subscribe(this, [this](const std::optional<QUrl>& url) {
        if (!url)
            return;
        editor_.requestOpen(*url);
    });
    connect(
        &editor_, &DocumentModel::canReplaceProjectChanged, this, [this] { editor_.openPending(); },
        Qt::QueuedConnection);
}

void WindowHooks::installTypedEditHooks() {
    editor_.saveTypedEdits = [self = QPointer<WindowHooks>(this)] {
        if (self)
            self->services_.typedEdits.savePending(self->editor_);
    };
}

void WindowHooks::installBeforeQuit() {
    requests_.setBeforeQuit([editor = QPointer<DocumentModel>(&editor_)] {
        return editor ? editor->saveBeforeQuit() : QtFuture::makeReadyFuture();
    });
}

// Offered once: at the first showing without a document and without an interrupted run. The
// preference is set before the introduction shows, so closing it never brings the offer back.
void WindowHooks::offerWalkthrough() {
    const QString key = QString::fromLatin1(walkthroughSeenKey);
    const std::optional<QVariant> seen = services_.preferences.value(key);
    if ((seen && seen->toBool()) || editor_.project() || editor_.interruptedProject())
        return;
    services_.preferences.setValue(key, true);
    editor_.setShowWalkthroughIntro(true);
}

// A page queued for this selection goes to the canvas; any other selection lets the canvas
// follow the selected element.
void WindowHooks::followSelection() {
    editor_.setSelectedPage(std::exchange(editor_.pendingSelectionPage, std::nullopt));
}

void WindowHooks::announceNotice() {
    const std::optional<std::string>& notice = editor_.notice();
    if (notice == notice_)
        return;
    notice_ = notice;
    if (notice)
        services_.announcer.announce(QString::fromStdString(*notice));
}

void WindowHooks::refreshAdvisories() {
    advisories_.run(AdvisoryRunner::key(editor_.project()));
}

} // namespace pelorin
