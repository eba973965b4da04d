#pragma once

#include <QObject>
#include <QSocketNotifier>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace pelorin {

// The application's end of the agent bridge socket. It listens at
// "<runtime folder>/agent-<installation>.sock", but only while it holds the flock of the matching
// ".lock" file, so one running copy of an installation serves agents and a second one does not.
// It never blocks the GUI thread: connections are read and written as the socket allows, each
// request frame is gathered from however many pieces it arrives in, and a connection that has
// not finished within the deadline is dropped. Only a peer of this user is served. Each request
// body goes to `receive`, whose reply text, given now or in a later GUI turn, is sent back as one
// frame; a request announced longer than the message limit is answered "connection_denied"
// without its body being read.
class AgentServer final : public QObject {
    Q_OBJECT

public:
    // Receives the reply JSON text of one request, once.
    using Reply = std::function<void(std::string)>;
    // The application's handling of one request body.
    using Receive = std::function<void(std::string_view requestBody, Reply reply)>;

    enum class Outcome {
        serving,
        // Another running copy of this installation holds the lock and serves agents.
        anotherCopyServes,
        // The lock or the socket could not be made; agents cannot reach this copy.
        unavailable,
    };

    explicit AgentServer(Receive receive, QObject* parent = nullptr);
    // Stops listening and removes the socket while the lock is still held.
    ~AgentServer() override;
    AgentServer(const AgentServer&) = delete;
    AgentServer& operator=(const AgentServer&) = delete;

    // Takes the lock for the installation whose executable has `executableRealPath` and listens
    // in `folder` (the checked runtime folder). Once serving, later calls change nothing.
    Outcome listen(const std::filesystem::path& folder, std::string_view executableRealPath);

    // `listen` in the checked runtime folder (AgentRuntimeFolder) for this running executable.
    Outcome listenForThisInstallation();

    // How long one connection may take from its acceptance to the last byte of the reply.
    void setDeadline(std::chrono::milliseconds deadline) { deadline_ = deadline; }

    bool serving() const { return listener_ >= 0; }
    const std::filesystem::path& socketPath() const { return socketPath_; }
    // Why agents cannot reach this copy, for the agent controls: the sentences below for the
    // last `listen` that did not serve; empty while serving and before the first try.
    const std::string& failure() const { return failure_; }

    static constexpr const char* anotherCopySentence =
        "Another running copy of this Pelorin installation serves agents, so agents cannot "
        "reach this one. Use that copy, or quit it and start Pelorin again.";
    // Followed by the runtime folder's own refusal.
    static constexpr const char* folderPrefix = "Agents cannot connect to Pelorin. ";
    // "Agents cannot connect to Pelorin because its connection could not be opened (system code
    // N). Quit Pelorin and start it again."
    static std::string unavailableSentence(int code);

private:
    class Connection;

    // Records unavailableSentence(code) as the failure.
    Outcome unavailable(int code);
    void accept();
    void answer(std::string_view body, const Reply& reply) const;
    void drop(Connection* connection);

    Receive receive_;
    std::chrono::milliseconds deadline_{15'000};
    int lock_ = -1;
    int listener_ = -1;
    std::filesystem::path socketPath_;
    std::string failure_;
    std::unique_ptr<QSocketNotifier> acceptor_;
};

} // namespace pelorin
