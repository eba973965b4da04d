/*
 * Runs real child processes and checks how WorkerRun starts, limits and stops them. Most tests
 * build a run with engineRun(), change single fields, call run(), and then look at the returned
 * bytes, the files in the job folder or the engine's call log. Failures are told apart by type:
 * CancellationError for a cancelled flag, LocalError for a child that failed or wrote too much,
 * and std::system_error when files or the program cannot be opened. Tests about processes left
 * behind read /proc.
 */
#include "core/bridge/WorkerRun.h"

#include "core/base/CancellationError.h"
#include "core/base/LocalError.h"
#include "core/bridge/CancellationFlag.h"
#include "core/model/DocumentLimits.h"

#include "tests/bridge/ScriptedResources.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <future>
#include <sstream>
#include <system_error>
#include <thread>

namespace pelorin {
namespace {

using nlohmann::json;
using test::ScriptedResources;

std::string text(const Bytes& bytes) {
    return {bytes.begin(), bytes.end()};
}

// A missing file gives an empty string, just like an empty one, so a test that cares about the
// difference must check for the file itself.
std::string fileText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

class WorkerRunTest : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directories(folder()); }

    std::filesystem::path folder() const { return resources.root() / "job"; }

    // A run of the scripted engine in the test's job folder.
    WorkerRun engineRun(json script, std::string input = "{\"operation\":\"inspect\"}") {
        resources.installEngine(std::move(script));
        // The last three values are the time limit in seconds, the accepted exit codes and the
        // largest output in bytes. maximumMemory is not given and keeps its default.
        return WorkerRun{resources.engineFolder() / "pdf-engine",
                         {"--first", "second argument"},
                         Bytes(input.begin(), input.end()),
                         folder(),
                         "response.json",
                         30,
                         {0},
                         1000};
    }

    ScriptedResources resources;
    CancellationFlag flag;
};

TEST_F(WorkerRunTest, TheChildSeesOnlyItsArgumentsEnvironmentFolderAndStreams) {
    const WorkerRun run = engineRun({{"inspect", {{"stdout", "reply"}, {"stderr", "noise"}}}});
    // A descriptor the application holds open without close-on-exec must not reach the child.
    const int leaked = open("/dev/null", O_RDONLY);
    const Bytes output = run.run(flag);
    close(leaked);

    EXPECT_EQ(text(output), "reply");
    const auto calls = resources.engineCalls();
    ASSERT_EQ(calls.size(), 1u);
    const json& call = calls[0];
    EXPECT_EQ(call["arguments"], json({"--first", "second argument"}));
    EXPECT_EQ(call["environment"],
              json({"PATH=/usr/bin:/bin", "LANG=en_US.UTF-8", "TMPDIR=" + folder().string()}));
    EXPECT_EQ(call["directory"], folder().string());
    EXPECT_EQ(call["input"], "{\"operation\":\"inspect\"}");
    // Besides the three standard streams nothing is open in the child: neither `leaked` nor a
    // descriptor that WorkerRun opened for itself.
    EXPECT_EQ(call["descriptors"], json({0, 1, 2}));
    EXPECT_EQ(call["stdin"], (folder() / "request.json").string());
    EXPECT_EQ(call["stdout"], (folder() / "response.json").string());
    EXPECT_EQ(call["stderr"], (folder() / "worker-error.txt").string());
    // One byte above the permitted size, so a child that writes too much can leave a file that is
    // measurably too large.
    EXPECT_EQ(call["file_size_limit"], DocumentLimits::maximumWorkerFileBytes + 1);
    EXPECT_EQ(fileText(folder() / "worker-error.txt"), "noise");
}

TEST_F(WorkerRunTest, OutputAndErrorFilesArePrivateAndStartEmptyOnEveryRun) {
    WorkerRun run = engineRun({{"inspect", {{"stdout", "a much longer first reply"}}}});
    run.run(flag);
    // Shorter than the first reply on purpose: if the file were not emptied, the result would be
    // "second longer first reply".
    resources.installEngine({{"inspect", {{"stdout", "second"}}}});
    EXPECT_EQ(text(run.run(flag)), "second");
    for (const char* name : {"response.json", "worker-error.txt"}) {
        struct stat status = {};
        ASSERT_EQ(stat((folder() / name).c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0600u) << name;
    }
}

TEST_F(WorkerRunTest, WithoutInputTheChildReadsAnEmptyRequestFile) {
    // An empty input names no operation, so the script answers through its "*" entry.
    WorkerRun run = engineRun({{"*", {{"stdout", "done"}}}}, "");
    EXPECT_EQ(text(run.run(flag)), "done");
    EXPECT_TRUE(std::filesystem::exists(folder() / "request.json"));
    EXPECT_EQ(std::filesystem::file_size(folder() / "request.json"), 0u);
    EXPECT_EQ(resources.engineCalls().at(0)["input"], "");
}

struct ExitCase {
    const char* name;
    json action;
    std::set<int> accepted;
    bool succeeds;
};

TEST_F(WorkerRunTest, ExitStatusTable) {
    // The second and third cases have the same action and differ in the accepted codes: exit 1
    // fails with {0} and succeeds with {0, 1}. Output written before a failing exit does not
    // rescue the run.
    const ExitCase cases[] = {
        {"exit 0", {{"stdout", "ok"}}, {0}, true},
        {"exit 1 after a reply", {{"stdout", "ok"}, {"exit", 1}}, {0}, false},
        {"exit 1 accepted", {{"stdout", "ok"}, {"exit", 1}}, {0, 1}, true},
        {"exit 2", {{"exit", 2}}, {0, 1}, false},
        {"killed by a signal", {{"stdout", "ok"}, {"signal", 9}}, {0}, false},
        {"crashed", {{"signal", 11}}, {0}, false},
    };
    for (const ExitCase& c : cases) {
        WorkerRun run = engineRun({{"inspect", c.action}});
        run.acceptedExitCodes = c.accepted;
        try {
            EXPECT_EQ(text(run.run(flag)), "ok") << c.name;
            // Reached when run() returned normally, so a case that should have failed is reported
            // here and the others in the handler.
            EXPECT_TRUE(c.succeeds) << c.name;
        } catch (const LocalError& error) {
            EXPECT_FALSE(c.succeeds) << c.name;
            EXPECT_STREQ(error.what(), WorkerRun::stoppedMessage) << c.name;
        }
    }
}

// The child's memory is limited: one that takes more than its limit fails like one that died.
TEST_F(WorkerRunTest, AChildPastItsMemoryLimitFailsAsStopped) {
    // 512 shifted left by 20 bits is 536,870,912 bytes, or 512 MiB.
    constexpr std::uint64_t limit = 512ULL << 20;
    WorkerRun within = engineRun({{"inspect", {{"allocate", 64}, {"sleep", 1}, {"stdout", "ok"}}}});
    within.maximumMemory = limit;
    EXPECT_EQ(text(within.run(flag)), "ok");

    WorkerRun beyond = engineRun({{"inspect", {{"allocate", 1024}, {"sleep", 2}}}});
    beyond.maximumMemory = limit;
    try {
        beyond.run(flag);
        ADD_FAILURE() << "a child past its memory limit succeeded";
    } catch (const LocalError& error) {
        EXPECT_STREQ(error.what(), WorkerRun::stoppedMessage);
    }
}

TEST_F(WorkerRunTest, CancellationWinsOverEveryExit) {
    // No process is started: checkExit() is called directly, so the paths and limits can stay
    // empty and just the accepted code 0 matters.
    const WorkerRun run{{}, {}, {}, {}, "", 0, {0}, 0};
    CancellationFlag cancelled;
    cancelled.cancel();
    // Each pair is whether a signal ended the child, and the exit code or signal number. Even a
    // normal exit with 0 must be reported as cancelled once the flag is set.
    const ChildProcess::Exit exits[] = {{false, 0}, {false, 1}, {true, 9}};
    for (const ChildProcess::Exit& exit : exits) {
        EXPECT_THROW(run.checkExit(exit, cancelled), CancellationError) << exit.code;
    }
    EXPECT_NO_THROW(run.checkExit({false, 0}, flag));
    EXPECT_THROW(run.checkExit({true, 9}, flag), LocalError);
}

TEST_F(WorkerRunTest, TheOutputCapIsCheckedBeforeReading) {
    // With the limit at 1000 bytes, 999 and 1000 are read and 1001 is refused, so the limit itself
    // is still allowed.
    for (const std::uint64_t size : {999u, 1000u, 1001u}) {
        WorkerRun run = engineRun({{"inspect", {{"stdout_size", size}}}});
        if (size <= run.maximumOutput) {
            EXPECT_EQ(run.run(flag).size(), size);
        } else {
            try {
                run.run(flag);
                ADD_FAILURE() << "an output of " << size << " bytes was read";
            } catch (const LocalError& error) {
                EXPECT_STREQ(error.what(), WorkerRun::tooLargeMessage);
            }
        }
    }
}

TEST_F(WorkerRunTest, AChildPastItsTimeLimitIsKilled) {
    WorkerRun run = engineRun({{"inspect", {{"sleep", 30}, {"stdout", "late"}}}});
    run.timeout = 0.3;
    const auto started = std::chrono::steady_clock::now();
    try {
        run.run(flag);
        ADD_FAILURE() << "the run outlived its time limit";
    } catch (const LocalError& error) {
        EXPECT_STREQ(error.what(), WorkerRun::stoppedMessage);
    }
    // The child would sleep for 30 seconds, so returning within 10 shows that it was killed and
    // not waited for.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
}

TEST_F(WorkerRunTest, ACancelledFlagStopsTheRunBeforeAnyFile) {
    const WorkerRun run = engineRun({{"inspect", {{"stdout", "ok"}}}});
    flag.cancel();
    EXPECT_THROW(run.run(flag), CancellationError);
    // Not even request.json may be written when the flag is set before the run.
    EXPECT_TRUE(std::filesystem::is_empty(folder()));
    EXPECT_TRUE(resources.engineCalls().empty());
}

// The state letter in /proc/<pid>/stat follows the command name in parentheses, as in "123 (sleep)
// Z 1". If the process is gone, opening or reading the file fails and the stream tests false.
bool processGone(int pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string content;
    std::getline(stat, content);
    // Gone, or a zombie waiting for a parent that does not reap it.
    return !stat || content.find(") Z ") != std::string::npos;
}

// A killed child takes everything it started with it, and never writes a core dump.
TEST(ChildProcessTest, AKillReachesTheChildsOwnGroupAndNoCoreIsWritten) {
    int ends[2];
    ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
    const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
    // The shell prints its core limit and the process id of the background sleep, for example "0
    // 4711", and then waits, so both processes are alive when the kill comes.
    const auto child =
        ChildProcess::launch({"/bin/sh",
                              {"-c", "/bin/sleep 60 & echo \"$(ulimit -c) $!\"; wait"},
                              {"PATH=/usr/bin:/bin"},
                              "/",
                              null,
                              ends[1],
                              null,
                              1 << 20});
    close(null);
    // With this copy of the write end left open, the read loop could not see an end of file and
    // would hang if the child died without printing a line.
    close(ends[1]);
    std::string line;
    char byte = 0;
    // Stops at the newline instead of reading to the end, because the sleeping grandchild inherits
    // the write end and keeps it open for a minute.
    while (read(ends[0], &byte, 1) == 1 && byte != '\n')
        line += byte;
    close(ends[0]);
    std::istringstream fields(line);
    std::string coreLimit;
    pid_t grandchild = 0;
    fields >> coreLimit >> grandchild;
    EXPECT_EQ(coreLimit, "0");
    ASSERT_GT(grandchild, 0) << line;
    // The group must not be the test's own, or a kill sent to the whole group would hit the test
    // as well.
    EXPECT_NE(getpgid(grandchild), getpgrp());

    child->kill();
    EXPECT_TRUE(child->wait().signalled);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The grandchild is not a child of this process and cannot be waited for with waitpid, so its
    // end is polled.
    while (!processGone(grandchild) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(processGone(grandchild));
}

TEST_F(WorkerRunTest, CancellingWhileTheChildRunsKillsItAndReportsTheCancellation) {
    const WorkerRun run = engineRun({{"inspect", {{"sleep", 60}}}});
    auto running = std::async(std::launch::async, [&] { return run.run(flag); });
    // The log entry proves that the child is running, so the cancellation interrupts a live
    // process and not the start of one.
    ASSERT_TRUE(resources.waitForEngineCalls(1));
    const auto cancelled = std::chrono::steady_clock::now();
    flag.cancel();
    EXPECT_THROW(running.get(), CancellationError);
    EXPECT_LT(std::chrono::steady_clock::now() - cancelled, std::chrono::seconds(10));
    EXPECT_TRUE(processGone(resources.engineCalls().at(0)["pid"].get<int>()));
}

TEST_F(WorkerRunTest, FileSystemFailuresAreThrown) {
    WorkerRun run = engineRun({{"inspect", {{"stdout", "ok"}}}});
    // A folder where the output file belongs.
    std::filesystem::create_directory(folder() / "response.json");
    EXPECT_THROW(run.run(flag), std::system_error);
    std::filesystem::remove(folder() / "response.json");
    // A file where the job folder belongs.
    run.directory = folder() / "request.json";
    EXPECT_THROW(run.run(flag), std::system_error);
    // A dangling link in place of the program.
    std::filesystem::remove(run.executable);
    std::filesystem::create_symlink(resources.root() / "nothing", run.executable);
    run.directory = folder();
    EXPECT_THROW(run.run(flag), std::system_error);
    EXPECT_TRUE(resources.engineCalls().empty());
}

// The child dies with the application: kill a process that is running a worker and check that
// its child goes too.
TEST_F(WorkerRunTest, NoChildOutlivesTheApplication) {
    const WorkerRun run = engineRun({{"inspect", {{"sleep", 60}}}});
    // The forked copy plays the application: it runs the worker while this process watches and
    // later kills it.
    const pid_t application = fork();
    ASSERT_GE(application, 0);
    if (application == 0) {
        CancellationFlag own;
        try {
            run.run(own);
        } catch (...) {
        }
        // _exit skips destructors and exit handlers. A normal return would let the copy's fixture
        // delete the temporary folder that this process still uses.
        _exit(0);
    }
    ASSERT_TRUE(resources.waitForEngineCalls(1));
    const int child = resources.engineCalls().at(0)["pid"].get<int>();
    // SIGKILL cannot be caught, so the application has no chance to stop its worker, and the
    // child's end cannot depend on clean-up code there.
    kill(application, SIGKILL);
    // Reaps the application, which is a direct child. The worker is not, so it is watched through
    // /proc below.
    waitpid(application, nullptr, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!processGone(child) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(processGone(child));
}

} // namespace
} // namespace pelorin
