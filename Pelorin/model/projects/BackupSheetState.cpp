/*
 * Turns the typed entries and a file picked in a panel into one backup or restore run. perform()
 * takes the direction from restoring_, the panel's answer leads to create() or restore(), and both
 * report through finish(), whether they succeeded or failed. While working_ is set the setters
 * ignore input and canPerform() is false, so the direction stays the one the run began with.
 * Success ends with close_; a failure leaves the sheet open with its sentence in error_.
 */
#include "Pelorin/model/projects/BackupSheetState.h"

#include "Pelorin/model/shell/FailureSentence.h"
#include "core/base/Text.h"
#include "core/storage/PortableProject.h"
#include "core/storage/SecretText.h"

#include <QPointer>

#include <exception>
#include <filesystem>

namespace pelorin {

namespace {

constexpr const char* backupUnexplained = "The backup could not be completed.";

} // namespace

BackupSheetState::BackupSheetState(DocumentModel& editor, FilePanels& panels, Executor& executor,
                                   std::function<void()> close, QObject* parent)
    : QObject(parent), editor_(editor), panels_(panels), executor_(executor),
      close_(std::move(close)) {
    // canPerform() reads the model's project, busy flag and agent control, so a change in one of
    // them has to reach the sheet's listeners too.
    for (auto signal : {&DocumentModel::projectChanged, &DocumentModel::busyChanged,
                        &DocumentModel::agentControlEnabledChanged})
        connect(&editor_, signal, this, &BackupSheetState::changed);
}

BackupSheetState::~BackupSheetState() {
    SecretText::wipe(passphrase_);
    SecretText::wipe(confirmation_);
}

void BackupSheetState::setRestoring(bool restoring) {
    if (working_ || restoring == restoring_)
        return;
    restoring_ = restoring;
    emit changed();
}

void BackupSheetState::setPassphrase(std::string passphrase) {
    if (working_)
        return;
    // Wiped first, because the move assignment may release or reuse the old buffer without
    // clearing its characters.
    SecretText::wipe(passphrase_);
    passphrase_ = std::move(passphrase);
    emit changed();
}

void BackupSheetState::setConfirmation(std::string confirmation) {
    if (working_)
        return;
    SecretText::wipe(confirmation_);
    confirmation_ = std::move(confirmation);
    emit changed();
}

// Unlike the setters, this also works during a run; create() has taken its own copy of the
// passphrase by then.
void BackupSheetState::clearPassphrases() {
    SecretText::wipe(passphrase_);
    SecretText::wipe(confirmation_);
    emit changed();
}

bool BackupSheetState::canPerform() const {
    if (working_ || editor_.busy() || editor_.agentControlEnabled())
        return false;
    // size() counts bytes, not letters: six two-byte letters such as é make 12 and pass, while
    // eleven ASCII letters fail.
    if (passphrase_.size() < minimumBytes || passphrase_.size() > maximumBytes)
        return false;
    if (restoring_)
        return true;
    // Only creating needs a second entry and an open project. Canonical equality lets é entered as
    // one code point match e followed by a combining accent.
    return Text::canonicallyEqual(passphrase_, confirmation_) && editor_.project().has_value();
}

// Folders are dropped and only the last extension goes: "drafts/report.v2.pdf" proposes
// "report.v2.plrproject".
std::string BackupSheetState::proposedName(const std::string& filename) {
    return std::filesystem::path(filename).filename().replace_extension().string() + "." +
           extension;
}

void BackupSheetState::perform() {
    error_.reset();
    emit changed();
    // The panel answers through a callback, which may come after this object is gone; the pointer
    // is then null and the answer is dropped. An empty choice starts no run.
    QPointer<BackupSheetState> self(this);
    if (restoring_) {
        panels_.chooseOpenBackup([self](std::optional<QUrl> chosen) {
            if (self && chosen)
                self->restore(*chosen);
        });
        return;
    }
    if (!editor_.project())
        return;
    // The backup holds the project as it is now, before the panel opens.
    LocalProject copy = *editor_.project();
    // Built before the copy is moved into the callback below, since it still reads copy.filename.
    const SavePanel panel{SaveFileType::portableBackup,
                          QString::fromStdString(proposedName(copy.filename)),
                          QStringLiteral("Save encrypted backup"),
                          {}};
    panels_.chooseSaveFile(panel, [self, copy = std::move(copy)](std::optional<QUrl> chosen) {
        if (self && chosen)
            self->create(*chosen, copy);
    });
}

void BackupSheetState::create(const QUrl& destination, const LocalProject& project) {
    working_ = true;
    emit changed();
    // Sealing and writing run off this thread; the file is only ever created new.
    auto secret = std::make_shared<std::string>(passphrase_);
    const std::string url = destination.toString(QUrl::FullyEncoded).toStdString();
    await(
        detached(executor_,
                 [project, secret, url] {
                     // A throw here skips the wipe that follows; the failure handler holds the
                     // same shared buffer and wipes it in that case.
                     PortableProject::write(project, *secret, url);
                     SecretText::wipe(*secret);
                 }),
        this,
        [this] {
            // close_ comes last, so no member is touched after the sheet has been told to close.
            editor_.setNotice(savedNotice);
            finish(std::nullopt);
            close_();
        },
        [this, secret](const std::exception_ptr& failure) {
            SecretText::wipe(*secret);
            finish(failureSentence(failure, backupUnexplained));
        });
}

void BackupSheetState::restore(const QUrl& backup) {
    working_ = true;
    emit changed();
    await(
        editor_.restoreBackup(backup, passphrase_), this,
        [this] {
            finish(std::nullopt);
            close_();
        },
        [this](const std::exception_ptr& failure) {
            finish(failureSentence(failure, backupUnexplained));
        });
}

// The flag and the error are settled before the signal, so listeners see the ended run and its
// outcome together.
void BackupSheetState::finish(std::optional<std::string> failure) {
    working_ = false;
    error_ = std::move(failure);
    SecretText::wipe(passphrase_);
    SecretText::wipe(confirmation_);
    emit changed();
}

} // namespace pelorin
