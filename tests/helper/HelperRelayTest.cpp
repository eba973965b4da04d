#include "helper/HelperRelay.h"

#include "core/agent/AgentProtocol.h"
#include "core/agent/AgentRuntimeFolder.h"
#include "core/json/JsonText.h"

#include "tests/agent/AgentRawServer.h"
#include "tests/agent/FailureCode.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <map>
#include <memory>
#include <optional>

namespace pelorin {
namespace {

namespace fs = std::filesystem;

const std::string validToken(43, 'A');
const std::string stagedConfiguration =
    R"({"PelorinTarget": "io.pelorin.Pelorin", "PelorinTeam": "PLRNLINUX1"})";

// An installed tree, a runtime folder and an environment holding the token.
struct RelayTree {
    test::TemporaryFolder folder;
    fs::path root = folder / "usr";
    fs::path application = root / "bin/pelorin";
    fs::path helper = root / "libexec/pelorin/pelorin-mcp";
    std::shared_ptr<std::map<std::string, std::string>> variables =
        std::make_shared<std::map<std::string, std::string>>();
    HelperSystem system;

    RelayTree() {
        folder.write("usr/bin/pelorin", "app");
        folder.write("usr/libexec/pelorin/pelorin-mcp", "helper");
        configure(stagedConfiguration);
        fs::create_directory(folder / "run");
        (*variables)["XDG_RUNTIME_DIR"] = folder / "run";
        (*variables)["PELORINVELLUM_AGENT_TOKEN"] = validToken;
        system.helper = helper;
        system.environment = {[variables = variables](const char* name) -> const char* {
                                  const auto found = variables->find(name);
                                  return found == variables->end() ? nullptr
                                                                   : found->second.c_str();
                              },
                              [] { return std::string(); }};
        system.executableOf = [this](pid_t) { return std::optional(application); };
        system.user = [] { return ::geteuid(); };
        system.wait = std::chrono::milliseconds(5000);
        // Never the machine's own runtime folders.
        system.folders = {folder / "run/user", folder / "tmp"};
        fs::create_directories(system.folders.userRuns);
        fs::create_directories(system.folders.temporary);
    }

    void configure(const std::string& text) const {
        folder.write("usr/libexec/pelorin/pelorin-mcp.json", text);
    }

    fs::path socket() const {
        return AgentRuntimeFolder::ensure(system.environment, system.folders) /
               AgentProtocol::Transport::socketName(fs::canonical(application).native());
    }

    json::Value invoke() const {
        return HelperRelay(system).invoke("pelorin_status", json::Value::object(), "Client");
    }
};

TEST(HelperRelay, RelaysTheRequestAndReturnsTheReplyObject) {
    const RelayTree tree;
    std::string request;
    json::Value reply;
    {
        const test::RawServer server(tree.socket(),
                                     test::answering(agentFrame(R"({"enabled":false})"), &request));
        reply = tree.invoke();
    }
    EXPECT_EQ(reply, json::parse(R"({"enabled":false})"));
    const json::Value sent = json::parse(request);
    EXPECT_EQ(sent.size(), 5u);
    EXPECT_EQ(sent["token"], validToken);
    EXPECT_EQ(sent["tool"], "pelorin_status");
    EXPECT_EQ(sent["client"], "Client");
    EXPECT_EQ(sent["arguments"], json::Value::object());
    EXPECT_TRUE(Uuid::parse(sent["request_id"].get<std::string>()));
    // Keys sorted, slashes unescaped: the bridge's one encoding.
    EXPECT_EQ(request, AgentProtocol::encoded(sent));
}

TEST(HelperRelay, NothingIsWrittenUnlessEveryCheckPasses) {
    const struct {
        const char* name;
        std::function<void(RelayTree&)> change;
        std::string code;
    } cases[] = {
        {"configured for another application",
         [](RelayTree& t) {
             t.configure(R"({"PelorinTarget":"org.other","PelorinTeam":"PLRNLINUX1"})");
         },
         "connection_not_configured"},
        {"token of 42 bytes",
         [](RelayTree& t) { (*t.variables)["PELORINVELLUM_AGENT_TOKEN"] = std::string(42, 'A'); },
         "connection_not_configured"},
        {"token of 44 bytes",
         [](RelayTree& t) { (*t.variables)["PELORINVELLUM_AGENT_TOKEN"] = std::string(44, 'A'); },
         "connection_not_configured"},
        {"no token", [](RelayTree& t) { t.variables->erase("PELORINVELLUM_AGENT_TOKEN"); },
         "connection_not_configured"},
        {"helper outside the installed layout",
         [](RelayTree& t) { t.system.helper = t.folder / "pelorin-mcp"; },
         "invalid_helper_location"},
        {"listener runs another program",
         [](RelayTree& t) {
             t.system.executableOf = [](pid_t) { return std::optional(fs::path("/usr/bin/nc")); };
         },
         "untrusted_app"},
        {"listener's program unknown",
         [](RelayTree& t) {
             t.system.executableOf = [](pid_t) { return std::optional<fs::path>(); };
         },
         "app_not_running"},
        {"team in lower case",
         [](RelayTree& t) {
             t.configure(R"({"PelorinTarget":"io.pelorin.Pelorin","PelorinTeam":"plrnlinux1"})");
         },
         "unsigned_bridge"},
        {"team of nine characters",
         [](RelayTree& t) {
             t.configure(R"({"PelorinTarget":"io.pelorin.Pelorin","PelorinTeam":"PLRNLINUX"})");
         },
         "unsigned_bridge"},
        {"team with a space",
         [](RelayTree& t) {
             t.configure(R"({"PelorinTarget":"io.pelorin.Pelorin","PelorinTeam":" PLRNLINUX1"})");
         },
         "unsigned_bridge"},
        {"no configuration file: preview target, no team",
         [](RelayTree& t) { fs::remove(t.root / "libexec/pelorin/pelorin-mcp.json"); },
         "unsigned_bridge"},
        {"listener of another user",
         [](RelayTree& t) { t.system.user = [] { return ::geteuid() + 1; }; }, "untrusted_app"},
        {"runtime folder open to others",
         [](RelayTree& t) { ::chmod((t.folder / "run/pelorin").c_str(), 0755); },
         "runtime_folder_not_private"},
    };
    for (const auto& c : cases) {
        RelayTree tree;
        const auto socket = tree.socket();
        c.change(tree);
        std::size_t received = 0;
        std::string code;
        {
            const test::RawServer server(socket, test::counting(received));
            code = test::failureCode([&] { tree.invoke(); });
        }
        EXPECT_EQ(code, c.code) << c.name;
        EXPECT_EQ(received, 0u) << c.name;
    }
}

TEST(HelperRelay, RefusesMissingAppsLargeRequestsAndBadReplies) {
    {
        const RelayTree tree;
        EXPECT_EQ(test::failureCode([&] { tree.invoke(); }), "app_not_running");
    }
    {
        // No XDG_RUNTIME_DIR and no session runtime folder, as an MCP client starts the helper on
        // a server or in a container: nobody serves there, and looking makes nothing.
        RelayTree tree;
        tree.variables->erase("XDG_RUNTIME_DIR");
        EXPECT_EQ(test::failureCode([&] { tree.invoke(); }), "app_not_running");
        EXPECT_TRUE(fs::is_empty(tree.system.folders.temporary));
    }
    {
        const RelayTree tree;
        std::size_t received = 0;
        const test::RawServer server(tree.socket(), test::counting(received));
        json::Value arguments = {{"edits", std::string(AgentProtocol::maximumMessageBytes, 'x')}};
        EXPECT_EQ(test::failureCode([&] {
                      HelperRelay(tree.system).invoke("pelorin_apply_repairs", arguments, "C");
                  }),
                  "request_too_large");
    }
    const struct {
        const char* name;
        std::string reply;
        std::string code;
    } replies[] = {
        {"array", agentFrame("[]"), "invalid_reply"},
        {"bare string", agentFrame("\"x\""), "invalid_reply"},
        {"empty", agentFrame(""), "invalid_reply"},
        {"not JSON", agentFrame("{"), "passes"},
        // Read depth-limited: refused as unreadable, without exhausting the helper's stack.
        {"nested far beyond the reader's depth", agentFrame(std::string(1'000'000, '[')), "passes"},
    };
    for (const auto& r : replies) {
        const RelayTree tree;
        const test::RawServer server(tree.socket(), test::answering(r.reply));
        // A reply that is not JSON is the reader's own error, which the dispatcher reports as
        // "operation_failed".
        EXPECT_EQ(test::failureCode([&] {
                      try {
                          tree.invoke();
                      } catch (const json::JsonError&) {
                      }
                  }),
                  r.code)
            << r.name;
    }
}

// Without XDG_RUNTIME_DIR on both ends, the application's folder is found where it made it: in
// the session runtime folder when the system made one, else in the private temporary folder.
TEST(HelperRelay, FindsTheApplicationWithoutTheRuntimeVariable) {
    for (const bool session : {false, true}) {
        RelayTree tree;
        tree.variables->erase("XDG_RUNTIME_DIR");
        if (session)
            fs::create_directory(tree.system.folders.userRuns / std::to_string(::geteuid()));
        json::Value reply;
        {
            const test::RawServer server(tree.socket(),
                                         test::answering(agentFrame(R"({"ok":true})")));
            reply = tree.invoke();
        }
        EXPECT_EQ(reply, json::parse(R"({"ok":true})")) << session;
    }
}

// A real listener that gave up its privileges for nobody's before it listened.
TEST(HelperRelay, RefusesAListenerOfAnotherRealUser) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "Changing to another user needs root; CI runs as root.";
    const RelayTree tree;
    const auto socket = tree.socket();
    int counts[2];
    ASSERT_EQ(::pipe(counts), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
        if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::setuid(65534) != 0 || ::listen(listener, 1) != 0)
            ::_exit(2);
        const int connection = ::accept(listener, nullptr, nullptr);
        std::size_t received = 0;
        char buffer[4096];
        ssize_t count = 0;
        while ((count = ::read(connection, buffer, sizeof buffer)) > 0)
            received += static_cast<std::size_t>(count);
        (void)::write(counts[1], &received, sizeof received);
        ::_exit(0);
    }
    ::close(counts[1]);
    // Wait for the child to listen.
    for (int attempt = 0; attempt < 200 && !fs::exists(socket); ++attempt)
        ::usleep(10'000);
    ::usleep(50'000);
    EXPECT_EQ(test::failureCode([&] { tree.invoke(); }), "untrusted_app");
    std::size_t received = 1;
    EXPECT_EQ(::read(counts[0], &received, sizeof received), static_cast<ssize_t>(sizeof received));
    EXPECT_EQ(received, 0u);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(counts[0]);
}

// The real program lookup: a listener that is this test program, not the installation's.
TEST(HelperRelay, RefusesAListenerThatIsNotTheInstalledApplication) {
    RelayTree tree;
    tree.system.executableOf = HelperSystem::current().executableOf;
    std::size_t received = 0;
    std::string code;
    {
        const test::RawServer server(tree.socket(), test::counting(received));
        code = test::failureCode([&] { tree.invoke(); });
    }
    EXPECT_EQ(code, "untrusted_app");
    EXPECT_EQ(received, 0u);
}

} // namespace
} // namespace pelorin
