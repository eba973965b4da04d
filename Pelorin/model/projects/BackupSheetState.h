#pragma once

#include "Pelorin/model/document/DocumentModel.h"
#include "Pelorin/model/shell/Executor.h"
#include "Pelorin/model/shell/FilePanels.h"

#include <QObject>

#include <functional>
#include <optional>
#include <string>

namespace pelorin {

// The encrypted project backup sheet without its widgets. In one direction it seals a copy of the
// open project under a typed passphrase into a new portable backup file; in the other it restores
// such a file as a new project through the document model. The passphrase lives only here and in
// the sheet's fields: every run ends by wiping both entries, and so does closing the sheet.
class BackupSheetState final : public QObject {
    Q_OBJECT

public:
    static constexpr const char* title = "Encrypted project backup";
    static constexpr const char* createExplanation =
        "Save the original PDF, repair drafts, history and evidence in a passphrase-protected "
        "file that can be opened on another computer. No cloud service is used.";
    static constexpr const char* restoreExplanation =
        "Restore a portable backup as a new project. The original is inspected again; prior "
        "validation and human sign-off must be repeated. Existing projects are kept.";
    static constexpr const char* advice =
        "Use a unique, long passphrase. It is not saved in the app or included in the backup. "
        "Keep it somewhere safe; Pelorin cannot recover it.";
    static constexpr const char* savedNotice =
        "Encrypted portable backup saved. Keep its passphrase separately.";
    static constexpr const char* extension = "plrproject";
    // The passphrase bounds of the backup format, in UTF-8 bytes.
    static constexpr std::size_t minimumBytes = 12;
    static constexpr std::size_t maximumBytes = 1024;

    // `close` closes the sheet after a successful run.
    BackupSheetState(DocumentModel& editor, FilePanels& panels, Executor& executor,
                     std::function<void()> close, QObject* parent = nullptr);
    ~BackupSheetState() override;

    bool restoring() const { return restoring_; }
    const std::string& passphrase() const { return passphrase_; }
    const std::string& confirmation() const { return confirmation_; }
    bool working() const { return working_; }
    const std::optional<std::string>& error() const { return error_; }

    // Ignored while a run works. Switching keeps what is typed and the error line.
    void setRestoring(bool restoring);
    void setPassphrase(std::string passphrase);
    void setConfirmation(std::string confirmation);
    // Wipes both entries (the sheet is closing).
    void clearPassphrases();

    // Whether the main button may run now.
    bool canPerform() const;
    const char* explanation() const { return restoring_ ? restoreExplanation : createExplanation; }
    const char* actionTitle() const {
        return restoring_ ? "Choose backup…" : "Save encrypted backup…";
    }
    const char* progressLine() const {
        return restoring_ ? "Restoring locally…" : "Encrypting locally…";
    }
    // The backup file name a project's file name proposes: its last extension replaced.
    static std::string proposedName(const std::string& filename);

    // Clears the error line and asks for the file; a chosen file starts the run.
    void perform();

signals:
    // Anything shown may have changed.
    void changed();

private:
    void create(const QUrl& destination, const LocalProject& project);
    void restore(const QUrl& backup);
    // Ends a run: the failure's sentence (or nothing), both entries wiped.
    void finish(std::optional<std::string> failure);

    DocumentModel& editor_;
    FilePanels& panels_;
    Executor& executor_;
    std::function<void()> close_;
    bool restoring_ = false;
    std::string passphrase_;
    std::string confirmation_;
    bool working_ = false;
    std::optional<std::string> error_;
};

} // namespace pelorin
