#pragma once

#include "Pelorin/model/agent/AgentFolderProbe.h"
#include "Pelorin/model/agent/AgentPanels.h"
#include "Pelorin/model/document/DocumentModel.h"
#include "Pelorin/model/shell/Executor.h"
#include "core/base/Date.h"
#include "core/base/Uuid.h"
#include "core/bridge/FileDescriptor.h"
#include "core/json/Json.h"
#include "core/storage/SecretBackend.h"
#include "core/storage/SecureStore.h"

#include <QFuture>
#include <QObject>
#include <QPointer>

#include <cstddef>
#include <deque>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace pelorin {

// What the agent controller works with; all of it outlives the controller.
struct AgentServices {
    // Where the connection token is kept: the user's keyring in the application.
    std::shared_ptr<SecretBackend> secrets;
    // Tells local folders from network and user-space ones.
    const AgentFolderProbe& folders;
    // The folder panel and the configuration save panel.
    AgentPanels& panels;
    // The time of the rate limit.
    const Clock& clock;
    // Runs the work of a job in a later turn of the GUI thread, after the reply that started it.
    Executor& mainTurns;
    // Runs the tools' heavy work (page previews, the export's writes and read-backs) off the GUI
    // thread.
    Executor& worker;
    // The folder of the running application's executable (<root>/bin of the installed tree).
    std::filesystem::path executableFolder;
};

// A folder the user allowed agents to use for this run: the path as chosen, and the folder held
// open (O_PATH | O_DIRECTORY) from the moment it was checked, so that a folder renamed or swapped
// for a link afterwards is not what agents reach. Files inside are opened relative to it.
struct AgentFolder {
    std::filesystem::path path;
    std::shared_ptr<const FileDescriptor> descriptor;
};

// The application's end of the agent bridge and the one owner of its state: whether an agent may
// edit the open document and read its content, the folders it may use, the connection token that
// authenticates every request, the request history of the rate limit and the replay guard, and
// the job table. One per process; everything runs on the GUI thread. It reaches the document
// through the one document model, which it holds weakly.
//
// Agent control starts off at every launch and only the user switches it on, while the document
// is idle and saved; every switch replaces `generation`, so that agent work queued under the
// earlier setting does not run. Nothing but the token outlives the run.
class AgentController final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool enabled READ enabled NOTIFY enabledChanged)
    Q_PROPERTY(bool allowContent READ allowContent WRITE setAllowContent NOTIFY allowContentChanged)
    Q_PROPERTY(bool showControls READ showControls WRITE setShowControls NOTIFY showControlsChanged)

public:
    // Receives the reply text of one request: one JSON object.
    using Reply = std::function<void(std::string)>;
    // The work of a `begin` job, run in a later GUI turn: what it does before its project is
    // committed (writing files off the GUI thread, or nothing); its future carries the work's
    // result object.
    using JobWork = std::function<QFuture<json::Value>()>;
    // The work of a `beginCallback` job: a document model operation that reports its outcome to
    // the completion it is given.
    using CallbackWork = std::function<void(DocumentModel::Completion)>;

    explicit AgentController(AgentServices services, QObject* parent = nullptr);
    ~AgentController() override;

    // The document model the agent tools work on; the main window hands it over when it shows
    // its content. Held weakly: it reads as null once the model is gone.
    DocumentModel* editor() const { return editor_; }
    void setEditor(DocumentModel* editor) { editor_ = editor; }

    // Published state.
    bool enabled() const { return enabled_; }
    bool allowContent() const { return allowContent_; }
    bool showControls() const { return showControls_; }
    // The outcome sentence of the user's last action on the controller.
    const std::optional<std::string>& message() const { return message_; }
    const std::optional<AgentFolder>& inputFolder() const { return inputFolder_; }
    const std::optional<AgentFolder>& outputFolder() const { return outputFolder_; }
    // The client-reported name and the tool (without its product prefix) of the last call that
    // passed the tool gate.
    const std::string& lastClient() const { return lastClient_; }
    const std::string& lastAction() const { return lastAction_; }
    // Why agents cannot reach this copy of the application (its socket could not be served), as
    // the agent controls show it; nothing while agents can, or before the socket was tried.
    const std::optional<std::string>& listenerFailure() const { return listenerFailure_; }

    void setAllowContent(bool value);
    void setShowControls(bool value);
    void setMessage(std::optional<std::string> value);
    // A failure switches agent control off: no agent could reach it.
    void setListenerFailure(std::optional<std::string> value);

    // The user's operations; each reports its outcome in `message` and never throws.
    //
    // Switching on needs agents to be able to reach this copy, the document model, idle and
    // saved, and a connection token; a refusal changes nothing but `message`. Switching off is
    // never refused: content sharing ends and a running document operation is cancelled.
    void setEnabled(bool value);
    // Switches control off and replaces the stored token, so every configuration exported before
    // stops working. When the new token cannot be stored, the old one stays in use.
    void revokeConnection();
    // Asks for the input (false) or output (true) folder and grants it when it is a local folder
    // outside cloud-synced storage. Refused while an agent job runs, also when the job started
    // while the panel was open.
    void chooseFolder(bool output);
    // Ends access to both folders; nothing while an agent job runs.
    void clearFolders();
    // Exports the client configuration for Codex (TOML) or for Claude and other MCP clients
    // (JSON) through a save panel; refused while agents cannot reach this copy.
    void exportConfiguration(bool codex);

    // The connection token, read from the keyring or made and stored at its first need in this
    // run, then cached. Throws the keyring's LocalError; nothing is made over an item that cannot
    // be read.
    std::string connectionToken();

    // The intake: one request body as the transport received it (UTF-8 JSON text, at most
    // 1,048,576 bytes) is authenticated, checked and handed to the tool gate. `reply` receives
    // the reply text exactly once: before this returns for every tool that answers at once, in a
    // later GUI turn for one whose answer is prepared off the GUI thread. Never throws.
    void receive(std::string_view requestBody, Reply reply);

    // The tool gate: runs one authenticated call whose arguments passed the tool's schema.
    // Throws AgentFailure for every refusal; the future fails with the tool's failure.
    QFuture<json::Value> perform(const std::string& tool, const json::Value& arguments,
                                 const std::string& client);

    // The status snapshot: the status tool's reply, also merged into every completed job.
    json::Value status();

    // Jobs. At most one runs; the gate refuses job-starting tools while one does.
    //
    // Registers a running job for `tool` and makes it the active one; returns its identifier.
    std::string newJob(const std::string& tool);
    // Registers a job whose work runs in a later GUI turn, unless agent control was switched or
    // the job cancelled by then, and then commits `project`, the project the agent prepared, as
    // its action `tool`; returns the job object.
    json::Value begin(const std::string& tool, const std::string& client, LocalProject project,
                      JobWork work);
    // Registers a job and starts a document model operation at once; on success the open
    // project is committed as the agent's action. Returns the job object.
    json::Value beginCallback(const std::string& tool, const std::string& client,
                              CallbackWork work);
    // Records a job's outcome and ends the active job.
    void finish(const std::string& job, json::Value result);
    void finishFailed(const std::string& job, std::exception_ptr failure);
    const std::optional<std::string>& activeJob() const { return activeJob_; }

    // Limits of the intake and the job table.
    static constexpr std::size_t rateLimit = 120;
    static constexpr double rateWindowSeconds = 60;
    static constexpr std::size_t replayMemory = 256;
    static constexpr std::size_t jobLimit = 100;
    static constexpr std::size_t clientNameLimit = 80;

signals:
    void enabledChanged();
    void allowContentChanged();
    void showControlsChanged();
    void messageChanged();
    void inputFolderChanged();
    void outputFolderChanged();
    void lastClientChanged();
    void lastActionChanged();
    void listenerFailureChanged();

private:
    // The tools. Each is called by the gate once the shared checks passed, returns the reply
    // object or throws AgentFailure, and starts a job where its tool answers with one.
    //
    // Jobs.
    json::Value jobRecord(const json::Value& arguments) const;
    json::Value cancelJob(const json::Value& arguments);
    // Document access: the input folder's PDFs and opening one of them.
    json::Value listDocuments(bool content);
    json::Value openDocument(const json::Value& arguments, const std::string& client);
    // Reading: each gets a copy of the open project and whether content was asked for.
    json::Value inspect(const json::Value& arguments, const LocalProject& project, bool content);
    json::Value findings(const LocalProject& project, bool content);
    json::Value readText(const json::Value& arguments, const LocalProject& project);
    // Renders off the GUI thread; the future carries the reply.
    QFuture<json::Value> previewPage(const json::Value& arguments, const LocalProject& project);
    // Repair and validation: the revision check has passed.
    json::Value applyRepairs(const json::Value& arguments, LocalProject project,
                             const std::string& client);
    json::Value undo(LocalProject project, const std::string& client);
    json::Value redo(LocalProject project, const std::string& client);
    json::Value validate(const std::string& client);
    json::Value recognizeText(const json::Value& arguments, const std::string& client);
    // Review, navigation and export.
    json::Value reviewChecklist(const LocalProject& project) const;
    json::Value navigate(const json::Value& arguments, const LocalProject& project);
    json::Value addObservation(const json::Value& arguments, LocalProject project,
                               const std::string& client);
    json::Value exportDocument(const json::Value& arguments, LocalProject project,
                               const std::string& client);

    // The intake's steps 1 to 13: the checked request as (tool, arguments, client), or the
    // failure thrown.
    struct CheckedRequest {
        std::string tool;
        json::Value arguments;
        std::string client;
    };
    CheckedRequest admit(std::string_view requestBody);
    // A new 43-character token, stored under the connection-token item; throws LocalError.
    std::string storeNewToken();
    // Grants `path` as the input or output folder, or sets the failure sentence.
    void grantFolder(bool output, const std::filesystem::path& path);
    // The job's completion of a `beginCallback` operation, in a GUI turn.
    void completeCallback(const std::string& job, const std::string& tool,
                          const std::string& client, const Uuid& startedUnder,
                          std::exception_ptr failure);
    // Runs the work of a `begin` job in its GUI turn, unless it was cancelled or agent control
    // was switched since `startedUnder`, then commits `project` as the action `tool`.
    void runJob(const std::string& job, const std::string& tool, const Uuid& startedUnder,
                const std::string& client, const LocalProject& project, const JobWork& work);
    // Agent control is still on under the generation a job started in, and the job is not
    // cancelled.
    bool jobStillWanted(const std::string& job, const Uuid& startedUnder) const;
    // Every agent commit goes through here: it stores `project` as the client's action only
    // while the job is still wanted, checked at the moment of the commit, since the person may
    // have taken over or cancelled while the job's work ran; the future then fails with
    // CancellationError and nothing is committed. Fails with AgentFailure "app_starting" once the
    // document model is gone, else as the model's commit does.
    QFuture<void> commitJob(const std::string& job, const Uuid& startedUnder,
                            const LocalProject& project, const std::string& client,
                            const std::string& action);
    // Ends a job with `result` once `committed` has finished, or with its failure.
    void finishAfter(const std::string& job, QFuture<void> committed, json::Value result);
    void setEnabledState(bool value);
    void setLastCall(const std::string& client, const std::string& action);
    void setFolder(bool output, std::optional<AgentFolder> folder);

    AgentServices services_;
    SecureStore secure_;

    // Published.
    bool enabled_ = false;
    bool allowContent_ = false;
    bool showControls_ = false;
    std::optional<std::string> message_;
    std::optional<AgentFolder> inputFolder_;
    std::optional<AgentFolder> outputFolder_;
    std::string lastClient_;
    std::string lastAction_;
    std::optional<std::string> listenerFailure_;

    // Plain.
    QPointer<DocumentModel> editor_;
    std::optional<std::string> token_;
    Uuid generation_ = Uuid::random();
    // File identifiers of the last listing: each names a file directly in the input folder.
    std::map<std::string, std::string> files_;
    std::map<std::string, json::Value> jobs_;
    std::optional<std::string> activeJob_;
    std::set<std::string> cancelledJobs_;
    std::deque<Date> requestTimes_;
    std::deque<std::string> usedRequests_;
};

} // namespace pelorin
