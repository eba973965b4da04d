/*
 * Tests how the helper and the app reach each other: the frame format, the private runtime folder
 * and the socket connection. A frame is a four-byte length followed by the body, which
 * AgentFrameReader collects from pieces of any size and AgentConnection exchanges once each way
 * before a deadline. The folder tests replace the environment and the system folders with
 * temporary ones, so nothing depends on the session they run in. The connection tests talk to a
 * small server in the same process that sends prepared bytes, whole or damaged.
 */
#include "core/agent/AgentConnection.h"
#include "core/agent/AgentFrame.h"
#include "core/agent/AgentRuntimeFolder.h"
#include "core/base/LocalError.h"

#include "tests/agent/AgentRawServer.h"
#include "tests/agent/FailureCode.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <string>
#include <thread>

namespace pelorin {
namespace {

using namespace std::chrono_literals;

std::string lengthHeader(std::uint32_t length) {
    // The header is cut from a real frame, so the body is built in full first: 0x01020304 means a
    // string of 16,909,060 bytes.
    return agentFrame(std::string(length, 'x')).substr(0, 4);
}

TEST(AgentFrame, LengthIsBigEndian) {
    // The length 6 is given because the header starts with NUL bytes, at which a plain literal
    // would end.
    EXPECT_EQ(agentFrame("{}"), std::string("\0\0\0\2{}", 6));
    EXPECT_EQ(lengthHeader(0x01020304), "\x01\x02\x03\x04");
}

TEST(AgentFrame, ReaderGathersPiecesAndRefusesOversizedHeaders) {
    // The body is 7 bytes and the header 4, so the whole frame is 11; the limits and counts in the
    // cases follow from that.
    const std::string frame = agentFrame("{\"a\":1}");
    // `limit` bounds the body alone, `piece` is how many bytes are offered at a time, and `taken`
    // is the sum the reader accepted. With a limit of 6 the announced 7 is refused as soon as the
    // header is read, so only 4 bytes are taken.
    const struct {
        const char* name;
        std::size_t limit;
        std::string bytes;
        std::size_t piece;
        AgentFrameReader::State state;
        std::size_t taken;
    } cases[] = {
        {"whole frame at once", 100, frame, 100, AgentFrameReader::State::complete, frame.size()},
        {"one byte at a time", 100, frame, 1, AgentFrameReader::State::complete, frame.size()},
        {"bytes after the frame are left", 100, frame + "tail", 100,
         AgentFrameReader::State::complete, frame.size()},
        {"length exactly the limit", 7, frame, 3, AgentFrameReader::State::complete, frame.size()},
        {"one byte over the limit: body unread", 6, frame, 100, AgentFrameReader::State::oversized,
         4},
        {"header cut short", 100, frame.substr(0, 3), 1, AgentFrameReader::State::collecting, 3},
        {"empty body", 100, agentFrame(""), 2, AgentFrameReader::State::complete, 4},
    };
    for (const auto& c : cases) {
        AgentFrameReader reader(c.limit);
        std::size_t taken = 0;
        // substr shortens the last piece by itself: 11 bytes in pieces of 3 are fed as 3, 3, 3 and
        // 2. For the frame with "tail" the reader is offered 15 bytes and must take 11.
        for (std::size_t at = 0; at < c.bytes.size(); at += c.piece)
            taken += reader.feed(std::string_view(c.bytes).substr(at, c.piece));
        EXPECT_EQ(reader.state(), c.state) << c.name;
        EXPECT_EQ(taken, c.taken) << c.name;
        // The size test leaves out the empty frame, which is complete but has no body to compare.
        if (c.state == AgentFrameReader::State::complete && c.bytes.size() > 4) {
            EXPECT_EQ(reader.body(), "{\"a\":1}") << c.name;
        }
        // A finished or refused frame must ask for no more bytes, or a caller reading as many as
        // wanted() says would wait for data that is not due.
        if (c.state != AgentFrameReader::State::collecting) {
            EXPECT_EQ(reader.wanted(), 0u) << c.name;
        }
    }
}

UserFolders::Sources runtimeEnvironment(std::map<std::string, std::string> variables) {
    // The returned pointers refer into the map, so it is shared: copies of the function keep one
    // map alive, and the strings stay where they are. An unset variable gives nullptr, as getenv
    // does.
    auto shared = std::make_shared<std::map<std::string, std::string>>(std::move(variables));
    return {[shared](const char* name) -> const char* {
                const auto found = shared->find(name);
                return found == shared->end() ? nullptr : found->second.c_str();
            },
            [] { return std::string(); }};
}

// The system's folders inside a test folder: "run/user" for the session runtime folders, "tmp"
// for the shared temporary folder.
struct SystemTree {
    // Members are initialized in the order they are declared, and the paths below are built from
    // `root`, so it has to stay first.
    test::TemporaryFolder root;
    AgentRuntimeFolder::SystemFolders folders{root / "run/user", root / "tmp"};
    // Only the path is set here. A test that wants a session folder creates it itself; without it
    // the temporary fallback is chosen.
    std::filesystem::path session = root / "run/user" / std::to_string(::geteuid());
    std::filesystem::path fallback;

    SystemTree() {
        std::filesystem::create_directories(folders.userRuns);
        std::filesystem::create_directories(folders.temporary);
        // getpwuid returns null when the user has no entry, as can happen in a container; the
        // number then stands in for the name, so user 1000 gets "runtime-1000".
        const passwd* user = ::getpwuid(::geteuid());
        fallback = folders.temporary /
                   ("runtime-" + (user ? std::string(user->pw_name) : std::to_string(::geteuid())));
    }
};

TEST(AgentRuntimeFolder, UsesTheRuntimeVariableElseTheSessionFolderElseAPrivateTemporaryOne) {
    const SystemTree tree;
    const auto locate = [&](std::map<std::string, std::string> variables) {
        return AgentRuntimeFolder::locate(runtimeEnvironment(std::move(variables)), tree.folders);
    };
    // An absolute value is taken as it is: locate only works out a path and does not need the
    // folder to exist.
    EXPECT_EQ(locate({{"XDG_RUNTIME_DIR", "/x/y"}}), "/x/y/pelorin");
    // No session folder, as on a server or in a container; TMPDIR is never read, since an MCP
    // client starts the helper without it.
    EXPECT_EQ(locate({{"TMPDIR", "/elsewhere"}}), tree.fallback / "pelorin");
    // From here on the session folder exists and takes precedence, so the fallback has to be
    // tested before this line.
    std::filesystem::create_directory(tree.session);
    EXPECT_EQ(locate({}), tree.session / "pelorin");
    // A relative value would depend on where the program was started; it is ignored.
    EXPECT_EQ(locate({{"XDG_RUNTIME_DIR", "tmp"}}), tree.session / "pelorin");
    // An empty value counts as unset.
    EXPECT_EQ(locate({{"XDG_RUNTIME_DIR", ""}}), tree.session / "pelorin");
}

TEST(AgentRuntimeFolder, MakesAPrivateFolderAndRefusesAnOpenOne) {
    const test::TemporaryFolder runtime;
    const auto sources = runtimeEnvironment({{"XDG_RUNTIME_DIR", runtime.path()}});
    EXPECT_EQ(AgentRuntimeFolder::existing(sources), std::nullopt) << "nothing is made";
    const auto folder = AgentRuntimeFolder::ensure(sources);
    struct stat status {};
    ASSERT_EQ(::stat(folder.c_str(), &status), 0);
    // The mask drops the file type bits and leaves the permissions, which must be for the owner
    // alone.
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    EXPECT_EQ(AgentRuntimeFolder::existing(sources), folder);

    ::chmod(folder.c_str(), 0755);
    // A folder opened to others is refused by both calls, not quietly set back to 0700, since its
    // contents may already have been touched.
    EXPECT_THROW(AgentRuntimeFolder::ensure(sources), LocalError);
    EXPECT_THROW(AgentRuntimeFolder::existing(sources), LocalError);
    std::filesystem::remove(folder);
    // The link takes the place of the removed folder under the same name; being a link is enough
    // for a refusal.
    std::filesystem::create_directory_symlink(runtime.path(), folder);
    EXPECT_THROW(AgentRuntimeFolder::ensure(sources), LocalError);
}

TEST(AgentRuntimeFolder, TheTemporaryFallbackIsPrivateAtBothLevels) {
    const auto none = runtimeEnvironment({});
    {
        // The tree has no session folder, so the empty environment leads to the fallback. It lives
        // in its own block, and the refused cases below each start from a fresh tree.
        const SystemTree tree;
        EXPECT_EQ(AgentRuntimeFolder::existing(none, tree.folders), std::nullopt);
        EXPECT_FALSE(std::filesystem::exists(tree.fallback)) << "looking makes nothing";
        const auto folder = AgentRuntimeFolder::ensure(none, tree.folders);
        EXPECT_EQ(folder, tree.fallback / "pelorin");
        for (const auto& made : {tree.fallback, folder}) {
            struct stat status {};
            // lstat looks at the entry itself, so a link could not pass with the permissions of
            // its target.
            ASSERT_EQ(::lstat(made.c_str(), &status), 0);
            EXPECT_EQ(status.st_mode & 0777, 0700u) << made;
        }
        EXPECT_EQ(AgentRuntimeFolder::existing(none, tree.folders), folder);
    }
    // Anyone may make folders in the temporary folder: one not private to this user, or a link
    // to one that is, is refused before anything inside it is used.
    const struct {
        const char* name;
        std::function<void(const SystemTree&)> prepare;
    } refused[] = {
        {"open to others",
         [](const SystemTree& t) {
             // The mode is set by a separate chmod so that the umask cannot narrow it and make the
             // folder acceptable.
             std::filesystem::create_directory(t.fallback);
             ::chmod(t.fallback.c_str(), 0755);
         }},
        {"a link to a private folder",
         [](const SystemTree& t) {
             ::mkdir((t.root / "mine").c_str(), 0700);
             std::filesystem::create_directory_symlink(t.root / "mine", t.fallback);
         }},
    };
    for (const auto& c : refused) {
        const SystemTree tree;
        c.prepare(tree);
        EXPECT_THROW(AgentRuntimeFolder::ensure(none, tree.folders), LocalError) << c.name;
        EXPECT_THROW(AgentRuntimeFolder::existing(none, tree.folders), LocalError) << c.name;
        // For the link case this shows that the refusal comes before the link is followed: nothing
        // was made in its target.
        EXPECT_FALSE(std::filesystem::exists(tree.root / "mine/pelorin")) << c.name;
    }
}

using test::answering;

std::string exchangeCode(const std::filesystem::path& path, std::chrono::milliseconds wait,
                         std::string* reply = nullptr) {
    return test::failureCode([&] {
        // The wait is turned into one fixed point in time, given to open() for the whole
        // connection.
        auto connection = AgentConnection::open(path, AgentConnection::Clock::now() + wait);
        // No connection is a result of its own, not an exception from open(), so it gets the
        // test's own code "nobody" and cannot be confused with a failure of the exchange.
        if (!connection)
            throw AgentFailure("nobody", "");
        const std::string body = connection->exchange("{\"tool\":1}");
        if (reply)
            *reply = body;
    });
}

TEST(AgentConnection, ExchangesOneFrameEachWay) {
    const test::TemporaryFolder folder;
    const auto path = folder / "a.sock";
    std::string request;
    std::string reply;
    {
        const test::RawServer server(path, answering(agentFrame("{\"ok\":true}"), &request));
        EXPECT_EQ(exchangeCode(path, 5s, &reply), "passes");
    }
    // The server was given a pointer to `request`, so the string is read only after the block has
    // ended the server's life.
    EXPECT_EQ(request, "{\"tool\":1}");
    EXPECT_EQ(reply, "{\"ok\":true}");
}

TEST(AgentConnection, RefusesBadRepliesAndStalledOrMissingServers) {
    const test::TemporaryFolder folder;
    // The limit is 5 x 1,048,576 = 5,242,880 bytes, and the first case announces one more without
    // sending a body. The cut reply keeps the header and 4 of its 11 body bytes.
    const struct {
        const char* name;
        std::string reply;
        std::string code;
    } cases[] = {
        {"reply announced over 5,242,880 bytes", lengthHeader(5'242'881), "invalid_reply"},
        {"empty reply frame", agentFrame(""), "invalid_reply"},
        {"connection closed without a reply", "", "invalid_reply"},
        {"reply cut short", agentFrame("{\"ok\":true}").substr(0, 8), "invalid_reply"},
    };
    int index = 0;
    for (const auto& c : cases) {
        // Each case gets a socket path of its own, so no server has to bind a name that an earlier
        // one used.
        const auto path = folder / ("s" + std::to_string(index++) + ".sock");
        const test::RawServer server(path, answering(c.reply));
        EXPECT_EQ(exchangeCode(path, 5s), c.code) << c.name;
    }

    EXPECT_EQ(exchangeCode(folder / "none.sock", 5s), "nobody");

    const auto stalled = folder / "stalled.sock";
    // The server accepts but stays silent for 600 ms, well past the client's 100 ms, so the
    // deadline must end the wait and not the closing of the connection.
    const test::RawServer server(stalled, [](int) { std::this_thread::sleep_for(600ms); });
    const auto failure = test::failureOf([&] {
        AgentConnection::open(stalled, AgentConnection::Clock::now() + 100ms)->exchange("{}");
    });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code, "app_unavailable");
    // The number is taken from ETIMEDOUT because it differs between systems.
    EXPECT_NE(failure->message.find("(system code " + std::to_string(ETIMEDOUT) + ")"),
              std::string::npos);
}

TEST(AgentConnection, ReportsThePeer) {
    const test::TemporaryFolder folder;
    const auto path = folder / "peer.sock";
    const test::RawServer server(path, answering(agentFrame("{}")));
    auto connection = AgentConnection::open(path, AgentConnection::Clock::now() + 5s);
    ASSERT_TRUE(connection);
    // The server runs in this process, so the peer's process and user are the test's own. They are
    // known before any frame is sent.
    EXPECT_EQ(connection->peer().pid, ::getpid());
    EXPECT_EQ(connection->peer().uid, ::geteuid());
    connection->exchange("{}");
}

} // namespace
} // namespace pelorin
