#include "helper/HelperLoop.h"

#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace pelorin {
namespace {

constexpr std::size_t lineLimit = 1'048'576;
const std::string pingLine = R"({"jsonrpc":"2.0","id":1,"method":"ping"})";
const std::string initializedLine = R"({"jsonrpc":"2.0","method":"notifications/initialized"})";
const std::string pingReply =
    R"({"error":{"code":-32602,"message":"Supply per-request metadata or initialize a legacy MCP connection first."},"id":1,"jsonrpc":"2.0"})";
const std::string sizeReply =
    R"({"error":{"code":-32600,"message":"Message exceeds the local limit."},"id":null,"jsonrpc":"2.0"})";
const std::string parseReply =
    R"({"error":{"code":-32700,"message":"Invalid JSON."},"id":null,"jsonrpc":"2.0"})";

// The reply lines for `input` delivered in reads of `piece` bytes, with or without end of input.
std::vector<std::string> replies(const std::string& input, std::size_t piece) {
    MCPDispatcher dispatcher;
    std::vector<std::string> lines;
    HelperLoop loop(
        dispatcher,
        [](const std::string&, const json::Value&, const std::string&) -> json::Value {
            return json::Value::object();
        },
        [&lines](std::string_view line) { lines.emplace_back(line); });
    for (std::size_t at = 0; at < input.size(); at += piece)
        loop.take(std::string_view(input).substr(at, piece));
    loop.finish();
    return lines;
}

TEST(HelperLoop, CutsInputIntoLines) {
    // A valid request of exactly the limit: the ping padded with spaces inside the object.
    std::string longest = pingLine;
    longest.insert(1, lineLimit - pingLine.size(), ' ');
    const std::string reply = pingReply + "\n";
    const struct {
        const char* name;
        std::string input;
        std::size_t piece;
        std::vector<std::string> lines;
    } cases[] = {
        {"two messages in one read", pingLine + "\n" + pingLine + "\n", 4096, {reply, reply}},
        {"one message over many reads", pingLine + "\n", 3, {reply}},
        {"CRLF keeps the carriage return as white space", pingLine + "\r\n", 4096, {reply}},
        {"empty lines give nothing", "\n\n\n", 4096, {}},
        {"spaces only is a parse error", "   \n", 4096, {parseReply + "\n"}},
        {"a notification gives nothing", initializedLine + "\n", 4096, {}},
        {"last line without line feed", pingLine, 4096, {reply}},
        {"line of exactly the limit", longest + "\n", 4096, {reply}},
        {"line one byte over, then a normal line",
         std::string(lineLimit + 1, 'x') + "\n" + pingLine + "\n",
         4096,
         {sizeReply + "\n", reply}},
        {"much longer line answered once",
         std::string(3 * lineLimit, 'x') + "\n",
         65536,
         {sizeReply + "\n"}},
        {"oversized last line without line feed", std::string(lineLimit + 1, 'x'), 4096, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(replies(c.input, c.piece), c.lines) << c.name;
}

// The staged helper with its standard output's reader already closed.
TEST(HelperProgram, ExitsZeroWhenItsOutputIsClosedAndAtEndOfInput) {
    const auto program = test::stageFolder() / "libexec/pelorin/pelorin-mcp";
    int input[2];
    int output[2];
    ASSERT_EQ(::pipe2(input, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(output, O_CLOEXEC), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::dup2(input[0], STDIN_FILENO);
        ::dup2(output[1], STDOUT_FILENO);
        ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(input[0]);
    ::close(output[1]);
    ::close(output[0]);
    const std::string lines = pingLine + "\n" + pingLine + "\n";
    ASSERT_EQ(::write(input[1], lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
    ::close(input[1]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
} // namespace pelorin
