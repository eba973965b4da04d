/*
 * Carries a framed request to the app over a Unix stream socket and reads one framed reply, with a
 * single deadline for connecting, sending and receiving. The socket does not block, so waiting is
 * done in poll with the time left worked out anew. Opening gives an empty result when nobody is
 * listening; other failures are thrown as AgentFailure.
 */
#include "core/agent/AgentConnection.h"

#include "core/agent/AgentFrame.h"
#include "core/agent/AgentProtocol.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace pelorin {

namespace {

constexpr std::size_t readChunk = 65536;

// Milliseconds left until `deadline`, at least 0, rounded up so that a wait never ends early.
int remaining(AgentConnection::Clock::time_point deadline) {
    // With 0.3 ms left this gives 1, and a deadline already past gives 0. A negative timeout must
    // not get through, since poll would take it as waiting without end.
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - AgentConnection::Clock::now());
    return static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(left.count(), 0, 60'000));
}

} // namespace

AgentFailure AgentConnection::unavailable(int code) {
    return AgentFailure("app_unavailable",
                        "The app did not answer (system code " + std::to_string(code) +
                            "). Close any modal dialog and check Agent controls; a running job "
                            "may still finish. Read status before retrying a change.");
}

AgentFailure AgentConnection::invalidReply() {
    return AgentFailure("invalid_reply", "The local app returned an invalid response.");
}

std::optional<AgentConnection> AgentConnection::open(const std::filesystem::path& socket,
                                                     Clock::time_point deadline) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string& path = socket.native();
    // The path needs room for its closing zero: with the 108 bytes Linux gives sun_path, 107
    // characters fit and 108 are refused.
    if (path.size() >= sizeof address.sun_path)
        throw unavailable(ENAMETOOLONG);
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);

    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (descriptor < 0)
        throw unavailable(errno);
    // The connection owns the descriptor from here on, so each return or throw below closes it.
    AgentConnection connection(descriptor, deadline);
    // A listener whose queue is full answers EAGAIN; it may take the connection a moment later.
    while (::connect(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) !=
           0) {
        const int error = errno;
        // No socket file, or one with no listener behind it, means there is no app to talk to,
        // which the caller gets as an empty result instead of an error.
        if (error == ENOENT || error == ECONNREFUSED)
            return std::nullopt;
        if (error == EINTR)
            continue;
        if (error != EAGAIN)
            throw unavailable(error);
        if (remaining(deadline) == 0)
            throw unavailable(ETIMEDOUT);
        ::poll(nullptr, 0, std::min(remaining(deadline), 10));
    }
    return connection;
}

AgentConnection::AgentConnection(AgentConnection&& other) noexcept
    : descriptor_(other.descriptor_), deadline_(other.deadline_) {
    // The destructor skips -1, so the descriptor is closed once, by the object that now holds it.
    other.descriptor_ = -1;
}

AgentConnection::~AgentConnection() {
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

AgentPeer AgentConnection::peer() const {
    // The kernel supplies these credentials; the peer does not send them over the stream.
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (::getsockopt(descriptor_, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        throw unavailable(errno);
    return {credentials.pid, credentials.uid};
}

// Also returns when poll reports an error or a hang-up; the send or recv that follows then brings
// out the cause. After a signal the remaining time is computed again, so interruptions do not
// stretch the deadline.
void AgentConnection::await(short events) const {
    for (;;) {
        pollfd entry{descriptor_, events, 0};
        const int ready = ::poll(&entry, 1, remaining(deadline_));
        if (ready > 0)
            return;
        if (ready == 0)
            throw unavailable(ETIMEDOUT);
        if (errno != EINTR)
            throw unavailable(errno);
    }
}

std::string AgentConnection::exchange(std::string_view request) {
    const std::string frame = agentFrame(request);
    std::size_t written = 0;
    // A send may take only part of the frame, so the next one starts at the first unsent byte.
    // MSG_NOSIGNAL makes a closed peer an EPIPE error here instead of a SIGPIPE that would end the
    // process.
    while (written < frame.size()) {
        await(POLLOUT);
        const ssize_t count =
            ::send(descriptor_, frame.data() + written, frame.size() - written, MSG_NOSIGNAL);
        if (count < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            throw unavailable(errno);
        }
        written += static_cast<std::size_t>(count);
    }

    AgentFrameReader reader(AgentProtocol::Transport::maximumReplyBytes);
    std::string chunk(readChunk, '\0');
    while (reader.state() == AgentFrameReader::State::collecting) {
        await(POLLIN);
        // Asks for no more than the reader still wants and no more than the chunk can hold.
        const ssize_t count =
            ::recv(descriptor_, chunk.data(), std::min(readChunk, reader.wanted()), 0);
        if (count < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            throw unavailable(errno);
        }
        // The peer closed the stream while the reader was still collecting, so the reply is cut
        // short.
        if (count == 0)
            throw invalidReply();
        reader.feed(std::string_view(chunk.data(), static_cast<std::size_t>(count)));
    }
    // A complete frame with an empty body is refused just like an oversized one, so callers always
    // get some text.
    if (reader.state() == AgentFrameReader::State::oversized || reader.body().empty())
        throw invalidReply();
    return reader.body();
}

} // namespace pelorin
