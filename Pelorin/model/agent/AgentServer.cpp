/*
 * Serves requests on a Unix socket from the Qt event loop, one request and one reply per
 * connection. Listening first takes a file lock, then replaces the socket file, and only then
 * starts a notifier that accepts peers. Each accepted peer gets a Connection object, which
 * collects a frame, passes its body through the server to the receive callback and sends back what
 * the reply function is given. The connections share the server's callback and deadline, and they
 * end through the server's drop, or with the server itself as its child objects.
 */
#include "Pelorin/model/agent/AgentServer.h"

#include "core/agent/AgentFailure.h"
#include "core/agent/AgentFrame.h"
#include "core/agent/AgentProtocol.h"
#include "core/agent/AgentRuntimeFolder.h"
#include "core/base/LocalError.h"

#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace pelorin {

namespace {

constexpr std::size_t serverReadChunk = 65536;

// The reply to a request announced longer than the application accepts.
std::string deniedReply() {
    return AgentProtocol::encoded(
        AgentFailure("connection_denied",
                     "The connection is not authorized. Export settings from Agent controls.")
            .object());
}

} // namespace

// One accepted connection: it gathers the request frame, hands the body over once, writes the
// reply frame and ends; or it ends at the deadline, whatever it was doing.
class AgentServer::Connection final : public QObject {
public:
    Connection(AgentServer& server, int descriptor)
        : QObject(&server), server_(server), descriptor_(descriptor),
          reader_(AgentProtocol::Transport::maximumRequestBytes),
          readable_(descriptor, QSocketNotifier::Read, this),
          writable_(descriptor, QSocketNotifier::Write, this) {
        // A socket with room in its send buffer counts as writable, so this notifier would fire
        // continually while there is nothing to send.
        writable_.setEnabled(false);
        connect(&readable_, &QSocketNotifier::activated, this, [this] { read(); });
        connect(&writable_, &QSocketNotifier::activated, this, [this] { write(); });
        timer_.setSingleShot(true);
        connect(&timer_, &QTimer::timeout, this, [this] { server_.drop(this); });
        // The timer is started once and progress does not extend it, so a peer that sends one byte
        // at a time still meets the deadline.
        timer_.start(server.deadline_);
    }
    ~Connection() override { close(); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Runs from drop and again from the destructor. Setting the descriptor to -1 keeps the second
    // run from closing a number the system may have given to another file since.
    void close() {
        readable_.setEnabled(false);
        writable_.setEnabled(false);
        timer_.stop();
        if (descriptor_ >= 0)
            ::close(descriptor_);
        descriptor_ = -1;
    }

private:
    void read() {
        std::string chunk(serverReadChunk, '\0');
        while (reader_.state() == AgentFrameReader::State::collecting) {
            // Never more than the frame needs: the body of a refused frame stays unread.
            const ssize_t count =
                ::recv(descriptor_, chunk.data(), std::min(serverReadChunk, reader_.wanted()), 0);
            if (count < 0 && errno == EINTR)
                continue;
            if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return;
            // Zero means the peer closed its end before the frame was complete, so there is
            // nothing to answer.
            if (count <= 0) {
                server_.drop(this);
                return;
            }
            reader_.feed(std::string_view(chunk.data(), static_cast<std::size_t>(count)));
        }
        // Bytes left unread, such as a refused body, would otherwise keep waking read() while the
        // reply is pending.
        readable_.setEnabled(false);
        if (reader_.state() == AgentFrameReader::State::oversized) {
            respond(deniedReply());
            return;
        }
        // The reply may come in a later turn, after the deadline dropped this connection.
        server_.answer(reader_.body(),
                       [connection = QPointer<Connection>(this)](std::string reply) {
                           if (connection)
                               connection->respond(std::move(reply));
                       });
    }

    void respond(std::string reply) {
        // The first reply wins. A later one is ignored, as is one that arrives between closing and
        // the deferred deletion.
        if (descriptor_ < 0 || !reply_.empty())
            return;
        reply_ = agentFrame(reply);
        write();
    }

    void write() {
        // written_ survives between calls. If the socket takes 65536 bytes of a 100000-byte frame,
        // the next send starts at offset 65536 with 34464 left.
        while (written_ < reply_.size()) {
            const ssize_t count = ::send(descriptor_, reply_.data() + written_,
                                         reply_.size() - written_, MSG_NOSIGNAL);
            if (count < 0 && errno == EINTR)
                continue;
            if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                writable_.setEnabled(true);
                return;
            }
            if (count < 0)
                break;
            written_ += static_cast<std::size_t>(count);
        }
        // Reached when the whole frame is sent and also when sending fails; the connection ends
        // either way.
        server_.drop(this);
    }

    AgentServer& server_;
    int descriptor_;
    AgentFrameReader reader_;
    QSocketNotifier readable_;
    QSocketNotifier writable_;
    QTimer timer_;
    std::string reply_;
    std::size_t written_ = 0;
};

AgentServer::AgentServer(Receive receive, QObject* parent)
    : QObject(parent), receive_(std::move(receive)) {}

AgentServer::~AgentServer() {
    acceptor_.reset();
    if (listener_ >= 0) {
        ::close(listener_);
        ::unlink(socketPath_.c_str());
    }
    // The lock goes last: released earlier, it would let a new copy bind the same path and then
    // lose its socket file to the unlink above.
    if (lock_ >= 0)
        ::close(lock_);
}

std::string AgentServer::unavailableSentence(int code) {
    return "Agents cannot connect to Pelorin because its connection could not be opened (system "
           "code " +
           std::to_string(code) + "). Quit Pelorin and start it again.";
}

AgentServer::Outcome AgentServer::unavailable(int code) {
    failure_ = unavailableSentence(code);
    return Outcome::unavailable;
}

AgentServer::Outcome AgentServer::listen(const std::filesystem::path& folder,
                                         std::string_view executableRealPath) {
    if (serving())
        return Outcome::serving;
    const auto lockPath = folder / AgentProtocol::Transport::lockName(executableRealPath);
    const auto socketPath = folder / AgentProtocol::Transport::socketName(executableRealPath);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The terminating null must fit too: with the 108 bytes Linux gives sun_path, a path of 107
    // bytes passes and one of 108 is refused.
    if (socketPath.native().size() >= sizeof address.sun_path)
        return unavailable(ENAMETOOLONG);
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.native().size() + 1);

    const int lock = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lock < 0)
        return unavailable(errno);
    // The lock lasts as long as this descriptor stays open, so the system frees it even if the
    // process crashes. LOCK_NB makes a held lock fail at once instead of blocking the caller.
    if (::flock(lock, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, because close may overwrite errno.
        const int error = errno;
        ::close(lock);
        if (error != EWOULDBLOCK)
            return unavailable(error);
        failure_ = anotherCopySentence;
        return Outcome::anotherCopyServes;
    }
    // Under the lock, a socket file left here belongs to a copy that ended without removing it.
    ::unlink(socketPath.c_str());
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    // The steps run in order and stop at the first failure. Permissions are narrowed before
    // listen, so no peer can connect while the file still has its initial mode.
    if (listener < 0 ||
        ::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(socketPath.c_str(), 0600) != 0 || ::listen(listener, SOMAXCONN) != 0) {
        const int error = errno;
        if (listener >= 0) {
            ::close(listener);
            ::unlink(socketPath.c_str());
        }
        ::close(lock);
        return unavailable(error);
    }
    // The members are set only after every step has succeeded, so a failed attempt leaves
    // serving() false and can be repeated.
    failure_.clear();
    lock_ = lock;
    listener_ = listener;
    socketPath_ = socketPath;
    acceptor_ = std::make_unique<QSocketNotifier>(listener_, QSocketNotifier::Read);
    connect(acceptor_.get(), &QSocketNotifier::activated, this, &AgentServer::accept);
    return Outcome::serving;
}

void AgentServer::accept() {
    // One notification can stand for several waiting peers, so the loop accepts until accept4
    // fails, normally because the queue is empty.
    for (;;) {
        const int descriptor = ::accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (descriptor < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return;
        }
        ucred credentials{};
        socklen_t size = sizeof credentials;
        // The kernel supplies the peer's user id, so the peer cannot choose it. A failed query is
        // treated like a foreign user.
        if (::getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 ||
            credentials.uid != ::geteuid()) {
            ::close(descriptor);
            continue;
        }
        // The server owns the object as its QObject parent, which is why the pointer is not kept.
        new Connection(*this, descriptor);
    }
}

void AgentServer::answer(std::string_view body, const Reply& reply) const {
    try {
        // If the callback replies and then throws, the reply sent below is a second one, which the
        // connection ignores.
        receive_(body, reply);
    } catch (const std::exception&) {
        // The intake answers every request itself; this keeps a fault in it from leaving the
        // helper without a reply.
        reply(AgentProtocol::encoded(
            AgentFailure("operation_failed", "The operation failed. Check the app for details.")
                .object()));
    }
}

AgentServer::Outcome AgentServer::listenForThisInstallation() {
    std::error_code error;
    // Links are resolved, so starting the same executable through different links leads to the
    // same lock and socket names.
    const auto executable = std::filesystem::canonical("/proc/self/exe", error);
    if (error)
        return unavailable(error.value());
    std::filesystem::path folder;
    try {
        folder = AgentRuntimeFolder::ensure();
    } catch (const LocalError& refusal) {
        failure_ = folderPrefix + refusal.sentence();
        return Outcome::unavailable;
    }
    return listen(folder, executable.native());
}

// Callers are the connection's own read, write and timer handlers, so deleting it at once would
// destroy an object whose method is still running. Closing first stops its notifiers and timer
// until the event loop deletes it.
void AgentServer::drop(Connection* connection) {
    connection->close();
    connection->deleteLater();
}

} // namespace pelorin
