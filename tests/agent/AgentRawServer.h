#pragma once

// A bare Unix-socket listener for transport tests: it serves one connection on its own thread.

#include "core/agent/AgentFrame.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

namespace pelorin::test {

class RawServer {
public:
    // Serves the one connection accepted; the connection is closed afterwards.
    using Serve = std::function<void(int connection)>;

    RawServer(const std::filesystem::path& path, Serve serve) {
        listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener_, 4) != 0)
            throw std::runtime_error("The test listener could not be set up.");
        thread_ = std::thread([this, serve = std::move(serve)] {
            const int connection = ::accept(listener_, nullptr, nullptr);
            if (connection >= 0) {
                serve(connection);
                ::close(connection);
            }
        });
    }
    ~RawServer() {
        ::shutdown(listener_, SHUT_RDWR);
        thread_.join();
        ::close(listener_);
    }
    RawServer(const RawServer&) = delete;
    RawServer& operator=(const RawServer&) = delete;

private:
    int listener_ = -1;
    std::thread thread_;
};

// Reads one request frame (into `request` when given), then writes `reply` as it stands.
inline RawServer::Serve answering(std::string reply, std::string* request = nullptr) {
    return [reply = std::move(reply), request](int connection) {
        AgentFrameReader reader(1 << 21);
        char buffer[4096];
        while (reader.state() == AgentFrameReader::State::collecting) {
            const ssize_t count = ::read(connection, buffer, sizeof buffer);
            if (count <= 0)
                return;
            reader.feed(std::string_view(buffer, static_cast<std::size_t>(count)));
        }
        if (request)
            *request = reader.body();
        (void)::send(connection, reply.data(), reply.size(), MSG_NOSIGNAL);
    };
}

// Counts every byte the peer writes until it closes its end.
inline RawServer::Serve counting(std::size_t& received) {
    return [&received](int connection) {
        char buffer[4096];
        ssize_t count = 0;
        while ((count = ::read(connection, buffer, sizeof buffer)) > 0)
            received += static_cast<std::size_t>(count);
    };
}

} // namespace pelorin::test
