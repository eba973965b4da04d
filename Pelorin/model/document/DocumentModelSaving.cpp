#include "Pelorin/model/document/DocumentModel.h"

#include "core/base/LocalError.h"
#include "core/base/Text.h"

#include <QString>

namespace pelorin {

namespace {

// The notice of an update that drops the evidence holding recorded reviews, else nothing.
// What the status line says once a change has set the checked PDF aside: no longer that the
// validation is attached.
std::optional<std::string> setAsideNotice(const std::optional<LocalProject>& before,
                                          const LocalProject& after) {
    if (!before || !before->evidence || after.evidence)
        return std::nullopt;
    const std::size_t count = before->evidence->reviews.size();
    if (count == 0)
        return "That change set the checked PDF aside. Undo brings it back.";
    return "That change cleared the checked PDF and " +
           Text::counted(static_cast<std::int64_t>(count), "recorded review", "recorded reviews") +
           ". Undo brings them back.";
}

constexpr const char* editingUnavailable = "Editing is currently unavailable.";

} // namespace

void DocumentModel::update(LocalProject next) {
    if (auto notice = setAsideNotice(project_, next))
        setNotice(std::move(notice));
    const bool hasCandidate = next.candidate.has_value();
    setProject(next);
    if (!hasCandidate)
        setShowCandidate(false);
    setSaved(false);
    queueSave(std::move(next), ++newestUpdate_);
}

void DocumentModel::saveQuietly() {
    if (project_)
        queueSave(*project_, std::nullopt);
}

void DocumentModel::saveNow() {
    commitTypedEdits();
    if (!project_)
        return;
    setSaved(false);
    queueSave(*project_, ++newestUpdate_);
}

void DocumentModel::queueSave(LocalProject copy, std::optional<std::uint64_t> update) {
    auto predecessor = std::exchange(lastSave_, std::nullopt);
    auto done = std::make_shared<QPromise<void>>();
    done->start();
    lastSave_ = done->future();
    auto write = [this, copy = std::move(copy), update, done] {
        auto& store = services_.store;
        detached(services_.executor, [&store, copy] {
            store.save(copy);
        }).then(this, [this, update, done](QFuture<void> written) {
            finishSave(written, update);
            done->finish();
        });
    };
    if (!predecessor || predecessor->isFinished())
        write();
    else
        predecessor->then(this, std::move(write));
}

void DocumentModel::finishSave(QFuture<void> written, std::optional<std::uint64_t> update) {
    try {
        written.waitForFinished();
        // Only the save of the newest update says that what is shown is what is stored.
        if (update && *update == newestUpdate_)
            setSaved(true);
    } catch (const std::exception& failure) {
        setError(std::string("The latest edits could not be saved: ") + failure.what());
    }
}

QFuture<void> DocumentModel::saveBeforeQuit() {
    // The running operation stops first, its engine child killed, and no waiting file starts
    // opening: the process ends without finishing long work nobody will see.
    pendingOpen.reset();
    cancel();
    commitTypedEdits();
    auto finished = std::make_shared<QPromise<void>>();
    finished->start();
    auto lastWrite = [this, finished] {
        services_.preferences.remove(QString::fromLatin1(typedRecoveryKey));
        if (!project_) {
            finished->finish();
            return;
        }
        auto& store = services_.store;
        detached(services_.executor, [&store, copy = *project_] {
            store.save(copy);
        }).then(this, [this, finished](QFuture<void> written) {
            try {
                written.waitForFinished();
            } catch (const std::exception& failure) {
                services_.systemLog.write(std::string("Saving before quit failed: ") +
                                          failure.what());
            }
            finished->finish();
        });
    };
    if (!lastSave_ || lastSave_->isFinished())
        lastWrite();
    else
        lastSave_->then(this, std::move(lastWrite));
    return finished->future();
}

void DocumentModel::renameOpenProject(const std::string& name) {
    if (!project_)
        return;
    LocalProject copy = *project_;
    copy.rename(name, services_.clock);
    update(std::move(copy));
}

void DocumentModel::setOpenProjectArchived(bool archived) {
    if (!project_)
        return;
    LocalProject copy = *project_;
    copy.setArchived(archived, services_.clock);
    update(std::move(copy));
}

LocalProject DocumentModel::editableCopy() const {
    if (!canEdit())
        throw LocalError(editingUnavailable);
    return *project_;
}

void DocumentModel::checkpoint(const std::string& name) {
    LocalProject copy = editableCopy();
    copy.addCheckpoint(name, services_.clock);
    update(std::move(copy));
}

void DocumentModel::restoreCheckpoint(const Uuid& checkpoint) {
    LocalProject copy = editableCopy();
    copy.restoreCheckpoint(checkpoint, services_.clock);
    update(std::move(copy));
    setNotice("Checkpoint restored. Validate the draft again before export.");
}

} // namespace pelorin
