/*
 * Runs AgentServer against real Unix sockets in temporary folders and checks its replies, its
 * refusals and the life of its socket file. Tests that exchange bytes with the server hand a
 * client to whileServing, which runs it on a second thread while the test's own thread turns the
 * Qt event loop. Clients use AgentConnection for whole exchanges, and connectRaw with readAll
 * where the bytes on the wire matter. The server must be listening before a client starts, and
 * what a client stores is checked only after whileServing has joined its thread.
 */
#include "Pelorin/model/agent/AgentServer.h"

#include "core/agent/AgentConnection.h"
#include "core/agent/AgentFrame.h"
#include "core/agent/AgentProtocol.h"
#include "core/base/PrivateFolder.h"

#include "tests/support/TemporaryFolder.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <thread>

namespace pelorin {
namespace {

using namespace std::chrono_literals;
// The socket name is derived from this text, so a different path in the same folder gets a socket
// of its own.
constexpr std::string_view installation = "/opt/pelorin/bin/pelorin";

// Runs `client` on its own thread while this thread turns the event loop for the server.
void whileServing(const std::function<void()>& client) {
    // Atomic because the client thread sets it while this thread polls it.
    std::atomic<bool> done = false;
    std::thread thread([&] {
        client();
        done = true;
    });
    // The ten seconds bound only the event loop. The client must return by itself, because the
    // join below waits for it without a limit.
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (!done && std::chrono::steady_clock::now() < until)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // The thread must be joined before its captured locals go away; destroying a joinable
    // std::thread would end the program.
    thread.join();
    // processEvents does not deliver deferred deletions when no outer event loop is running, so
    // objects released with deleteLater need this explicit call.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A client socket connected to `path`, blocking, for byte-level exchanges.
int connectRaw(const std::filesystem::path& path) {
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The structure starts zeroed and the last byte of sun_path is never written, so the copied
    // path stays terminated. A longer path would be cut here, not reported.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (::connect(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(descriptor);
        return -1;
    }
    return descriptor;
}

// Everything the server sends until it closes the connection.
std::string readAll(int descriptor) {
    std::string all;
    char buffer[4096];
    ssize_t count = 0;
    // The descriptor blocks, so the loop waits for more until read returns 0 at the server's
    // close, or -1 on an error. What arrived before either is kept.
    while ((count = ::read(descriptor, buffer, sizeof buffer)) > 0)
        all.append(buffer, static_cast<std::size_t>(count));
    return all;
}

// The handler captures `this`, so the object has to stay where it was built. The server is
// declared last and is therefore destroyed first, while the folder and `bodies` still exist.
struct ServedFolder {
    test::TemporaryFolder folder;
    std::vector<std::string> bodies;
    AgentServer server{[this](std::string_view body, const AgentServer::Reply& reply) {
        // Copies the bytes out of the view, so the recorded request does not depend on the
        // server's buffer.
        bodies.emplace_back(body);
        reply(R"({"reply":true})");
    }};

    ServedFolder() {
        // EXPECT rather than ASSERT, because a fatal assertion returns from the function and
        // cannot be used in a constructor. After a failed listen the test still goes on.
        EXPECT_EQ(server.listen(folder.path(), installation), AgentServer::Outcome::serving);
    }
};

TEST(AgentServer, AnswersOneRequestPerConnection) {
    ServedFolder served;
    EXPECT_EQ(served.server.socketPath().filename(),
              AgentProtocol::Transport::socketName(installation));
    struct stat status {};
    ASSERT_EQ(::stat(served.server.socketPath().c_str(), &status), 0);
    // The mask drops the file type bits and keeps the permissions: only the owner may read or
    // write the socket.
    EXPECT_EQ(status.st_mode & 0777, 0600u);

    std::string reply;
    whileServing([&] {
        auto connection =
            AgentConnection::open(served.server.socketPath(), AgentConnection::Clock::now() + 5s);
        reply = connection->exchange(R"({"tool":"pelorin_status"})");
    });
    // exchange returns the bare body. The raw-socket tests below see the same reply wrapped by
    // agentFrame.
    EXPECT_EQ(reply, R"({"reply":true})");
    EXPECT_EQ(served.bodies, std::vector<std::string>{R"({"tool":"pelorin_status"})"});
}

// The handler returns without replying, and the reply comes from a timer about 20 ms later. The
// connection has to stay open and the reply callable until then.
TEST(AgentServer, SendsAReplyGivenInALaterTurn) {
    const test::TemporaryFolder folder;
    AgentServer server([](std::string_view, const AgentServer::Reply& reply) {
        // Captured by value: the reference parameter is gone once the handler returns, before the
        // timer fires.
        QTimer::singleShot(20, [reply] { reply(R"({"later":true})"); });
    });
    ASSERT_EQ(server.listen(folder.path(), installation), AgentServer::Outcome::serving);
    std::string reply;
    whileServing([&] {
        reply = AgentConnection::open(server.socketPath(), AgentConnection::Clock::now() + 5s)
                    ->exchange("{}");
    });
    EXPECT_EQ(reply, R"({"later":true})");
}

TEST(AgentServer, GathersAFrameSentInPieces) {
    ServedFolder served;
    std::string reply;
    whileServing([&] {
        const int descriptor = connectRaw(served.server.socketPath());
        const std::string frame = agentFrame(R"({"a":"b"})");
        for (const char byte : frame) {
            (void)::write(descriptor, &byte, 1);
            // The pauses let the server wake up on incomplete data. The frame is 4 length bytes
            // and 9 body bytes, so it arrives in 13 writes that can split both the length and the
            // body.
            std::this_thread::sleep_for(2ms);
        }
        reply = readAll(descriptor);
        ::close(descriptor);
    });
    EXPECT_EQ(reply, agentFrame(R"({"reply":true})"));
    EXPECT_EQ(served.bodies, std::vector<std::string>{R"({"a":"b"})"});
}

TEST(AgentServer, DeniesAnOversizedRequestWithoutReadingIt) {
    ServedFolder served;
    std::string reply;
    whileServing([&] {
        const int descriptor = connectRaw(served.server.socketPath());
        // Announces one byte more than the limit and sends none of the body.
        const std::string frame =
            agentFrame(std::string(AgentProtocol::maximumMessageBytes + 1, ' ')).substr(0, 4);
        (void)::write(descriptor, frame.data(), frame.size());
        // Returns only when the server closes, so the test also shows that a denied connection is
        // ended after its reply.
        reply = readAll(descriptor);
        ::close(descriptor);
    });
    EXPECT_EQ(reply, agentFrame(R"({"error":{"code":"connection_denied","message":"The connection )"
                                R"(is not authorized. Export settings from Agent controls."}})"));
    // The handler never saw a request: the announced length alone was enough to refuse it.
    EXPECT_TRUE(served.bodies.empty());
}

TEST(AgentServer, DropsAConnectionThatStalls) {
    ServedFolder served;
    // Shortened before the client connects, so the test waits about a tenth of a second for the
    // server to give up.
    served.server.setDeadline(100ms);
    // Starts different from the expected empty text, so the check below also proves that the
    // client ran to readAll.
    std::string reply = "unset";
    whileServing([&] {
        const int descriptor = connectRaw(served.server.socketPath());
        (void)::write(descriptor, "\0\0", 2);
        // Only two of the four length bytes were sent, so no length is known yet. The read ends
        // when the deadline makes the server close without a reply.
        reply = readAll(descriptor);
        ::close(descriptor);
    });
    EXPECT_EQ(reply, "");
    EXPECT_TRUE(served.bodies.empty());
}

TEST(AgentServer, OneCopyOfAnInstallationServesAndRemovesItsSocketAtTheEnd) {
    const test::TemporaryFolder folder;
    auto first = std::make_unique<AgentServer>(
        [](std::string_view, const AgentServer::Reply& reply) { reply("{}"); });
    ASSERT_EQ(first->listen(folder.path(), installation), AgentServer::Outcome::serving);
    // A copy of the path, since it is needed after the server it came from is destroyed.
    const auto socket = first->socketPath();

    AgentServer second([](std::string_view, const AgentServer::Reply& reply) { reply("{}"); });
    // The first server still holds the socket for this folder and installation, so the second
    // attempt must report that and leave the socket alone.
    EXPECT_EQ(second.listen(folder.path(), installation), AgentServer::Outcome::anotherCopyServes);
    EXPECT_FALSE(second.serving());
    EXPECT_EQ(second.failure(), AgentServer::anotherCopySentence);
    AgentServer otherInstallation(
        [](std::string_view, const AgentServer::Reply& reply) { reply("{}"); });
    EXPECT_EQ(otherInstallation.listen(folder.path(), "/usr/bin/pelorin"),
              AgentServer::Outcome::serving);

    first.reset();
    EXPECT_FALSE(std::filesystem::exists(socket));
    // The same object may try again after a refusal. Success also clears the earlier failure
    // sentence.
    EXPECT_EQ(second.listen(folder.path(), installation), AgentServer::Outcome::serving);
    EXPECT_EQ(second.failure(), "") << "serving now";
}

// What the agent controls show when the socket cannot be served.
TEST(AgentServer, SaysWhyItCannotServe) {
    const test::TemporaryFolder folder;
    AgentServer server([](std::string_view, const AgentServer::Reply& reply) { reply("{}"); });
    EXPECT_EQ(server.failure(), "") << "nothing before the first try";
    // The first folder name alone has 120 characters, more than the 108 bytes Linux gives
    // sun_path. The second fails because its folder was never created.
    const struct {
        const char* name;
        std::filesystem::path folder;
        int code;
    } cases[] = {
        {"a socket path beyond the system's limit", folder / std::string(120, 'f'), ENAMETOOLONG},
        {"a missing folder", folder / "missing", ENOENT},
    };
    // One server is used for both cases, so each failed attempt has to replace the sentence of the
    // one before.
    for (const auto& c : cases) {
        EXPECT_EQ(server.listen(c.folder, installation), AgentServer::Outcome::unavailable)
            << c.name;
        EXPECT_EQ(server.failure(), AgentServer::unavailableSentence(c.code)) << c.name;
    }
    // The runtime folder refused: its own sentence says what to do.
    const test::TemporaryFolder runtime;
    std::filesystem::create_directory(runtime / "pelorin");
    ::chmod((runtime / "pelorin").c_str(), 0755);
    const char* set = std::getenv("XDG_RUNTIME_DIR");
    // The value is copied before setenv, which may invalidate the pointer from getenv. The
    // optional keeps an unset variable apart from one set to empty text.
    const std::optional<std::string> before = set ? std::optional<std::string>(set) : std::nullopt;
    ::setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
    const AgentServer::Outcome outcome = server.listenForThisInstallation();
    // Restored before the results are checked, so that later tests in this process find the
    // environment as it was.
    if (before)
        ::setenv("XDG_RUNTIME_DIR", before->c_str(), 1);
    else
        ::unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(outcome, AgentServer::Outcome::unavailable);
    EXPECT_EQ(server.failure(), std::string(AgentServer::folderPrefix) + PrivateFolder::refusal);

    EXPECT_EQ(AgentServer::unavailableSentence(13),
              "Agents cannot connect to Pelorin because its connection could not be opened "
              "(system code 13). Quit Pelorin and start it again.");
}

TEST(AgentServer, ServesOnlyItsOwnUser) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "Connecting as another user needs root; CI runs as root.";
    ServedFolder served;
    // Let the other user reach the socket, so only the peer check stands in the way.
    ::chmod(served.folder.path().c_str(), 0711);
    ::chmod(served.server.socketPath().c_str(), 0666);
    int status = -1;
    whileServing([&] {
        // The child gets only the calling thread and leaves through _exit, so it runs no
        // destructors and cannot delete the parent's temporary folder. Its exit code names the
        // outcome: 0 nothing received, 1 a reply, 3 no change of user, 4 no connection.
        const pid_t child = ::fork();
        if (child == 0) {
            if (::setuid(65534) != 0)
                ::_exit(3);
            // Connects after the change of user, because the kernel records a Unix socket peer's
            // credentials at connect time.
            const int descriptor = connectRaw(served.server.socketPath());
            if (descriptor < 0)
                ::_exit(4);
            const std::string frame = agentFrame("{}");
            // The server may already have closed the connection: no SIGPIPE.
            (void)::send(descriptor, frame.data(), frame.size(), MSG_NOSIGNAL);
            ::_exit(readAll(descriptor).empty() ? 0 : 1);
        }
        ::waitpid(child, &status, 0);
    });
    // The exit code means something only if the child ended normally and not by a signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(served.bodies.empty());
}

} // namespace
} // namespace pelorin
