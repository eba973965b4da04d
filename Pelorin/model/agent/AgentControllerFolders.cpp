#include "Pelorin/model/agent/AgentController.h"

#include "Pelorin/model/agent/AgentSyncedFolders.h"
#include "core/agent/AgentFailure.h"
#include "core/base/LocalError.h"

#include <fcntl.h>

#include <cerrno>

namespace pelorin {

namespace {

const char* const folderWhileJobRuns =
    "Finish or cancel the agent operation before changing folders.";

AgentFailure localFolderRequired() {
    return AgentFailure("local_folder_required",
                        "Choose a local folder outside cloud-synced storage.");
}

// The chosen folder held open without access to its contents, following a link the user chose;
// a path that is not a folder is refused as the wrong kind of folder.
FileDescriptor openGrantedFolder(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0)
        return FileDescriptor(fd);
    if (errno == ENOTDIR)
        throw localFolderRequired();
    throw LocalError("This folder could not be checked (system code " + std::to_string(errno) +
                     ").");
}

} // namespace

void AgentController::chooseFolder(bool output) {
    if (activeJob_) {
        setMessage(folderWhileJobRuns);
        return;
    }
    const QString purpose =
        output ? QStringLiteral("Allow agent exports to this local folder. Existing files will "
                                "never be overwritten.")
               : QStringLiteral("Allow agents to open top-level PDFs in this local folder. Choose "
                                "a folder containing only documents you intend to work on.");
    QPointer<AgentController> self(this);
    services_.panels.chooseFolder(purpose,
                                  [self, output](std::optional<std::filesystem::path> chosen) {
                                      if (self && chosen)
                                          self->grantFolder(output, *chosen);
                                  });
}

void AgentController::grantFolder(bool output, const std::filesystem::path& path) {
    // The panel returned to the event loop while it was open: a job may have started since.
    if (activeJob_) {
        setMessage(folderWhileJobRuns);
        return;
    }
    try {
        auto descriptor = std::make_shared<const FileDescriptor>(openGrantedFolder(path));
        // On a network or user-space file system, or kept in step with a server by a desktop
        // synchronisation client: what agents read or write there leaves the computer.
        if (!services_.folders.isLocal(descriptor->get()) ||
            AgentSyncedFolders::synced(descriptor->get()))
            throw localFolderRequired();
        setFolder(output, AgentFolder{path, std::move(descriptor)});
    } catch (const std::exception& error) {
        // The folder chosen before stays, with its access and file identifiers.
        setMessage(error.what());
        return;
    }
    if (!output)
        files_.clear();
    setMessage("Folder access applies to this app session. Document content replies remain "
               "controlled separately.");
}

void AgentController::clearFolders() {
    if (activeJob_)
        return;
    setFolder(false, std::nullopt);
    setFolder(true, std::nullopt);
    files_.clear();
}

void AgentController::setFolder(bool output, std::optional<AgentFolder> folder) {
    // Replacing the grant closes the earlier folder's descriptor once no running work holds it.
    if (output) {
        outputFolder_ = std::move(folder);
        emit outputFolderChanged();
    } else {
        inputFolder_ = std::move(folder);
        emit inputFolderChanged();
    }
}

} // namespace pelorin
