#pragma once

#include "core/agent/AgentFailure.h"

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace pelorin {

// Who is at the other end of a connected socket, as the kernel recorded it when it connected.
struct AgentPeer {
    pid_t pid = 0;
    uid_t uid = 0;
};

// The helper's end of one exchange with the application: connect, learn who answered, then write
// one request frame and read one reply frame. One deadline covers all of it; the socket never
// blocks beyond it.
class AgentConnection {
public:
    using Clock = std::chrono::steady_clock;

    // Connects to `socket` before `deadline`. Nothing when nobody listens there (no socket file,
    // or a socket that nobody serves); AgentFailure "app_unavailable" for any other failure.
    static std::optional<AgentConnection> open(const std::filesystem::path& socket,
                                               Clock::time_point deadline);

    AgentConnection(AgentConnection&& other) noexcept;
    AgentConnection& operator=(AgentConnection&&) = delete;
    AgentConnection(const AgentConnection&) = delete;
    AgentConnection& operator=(const AgentConnection&) = delete;
    ~AgentConnection();

    // The peer's process and user. Throws "app_unavailable" when the kernel cannot tell.
    AgentPeer peer() const;

    // Writes `request` as one frame and returns the body of the reply frame. A reply announced
    // longer than 5,242,880 bytes (left unread), an empty reply or one cut short is
    // "invalid_reply"; a failure of the socket, or the deadline passing, is "app_unavailable".
    std::string exchange(std::string_view request);

    // "The app did not answer (system code N). …"
    static AgentFailure unavailable(int code);
    static AgentFailure invalidReply();

private:
    AgentConnection(int descriptor, Clock::time_point deadline)
        : descriptor_(descriptor), deadline_(deadline) {}

    // Waits until the socket is ready for `events`; throws "app_unavailable" (timed out) once the
    // deadline has passed.
    void await(short events) const;

    int descriptor_;
    Clock::time_point deadline_;
};

} // namespace pelorin
