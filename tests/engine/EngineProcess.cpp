#include "tests/engine/EngineProcess.h"
#include "tests/support/TestPaths.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace pelorin::test {

namespace {

// The resident set of a running child, from /proc; 0 once it is gone.
std::size_t residentBytes(pid_t child) {
    std::ifstream statm("/proc/" + std::to_string(child) + "/statm");
    std::size_t size = 0;
    std::size_t resident = 0;
    statm >> size >> resident;
    return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// Waits for `child`, killing it when it passes `bounds`.
int waitBounded(pid_t child, const ProcessBounds& bounds, ProcessResult& result) {
    const auto start = std::chrono::steady_clock::now();
    int status = 0;
    rusage usage{};
    for (;;) {
        const auto reaped = wait4(child, &status, WNOHANG, &usage);
        if (reaped == child) {
            break;
        }
        result.peakResidentBytes = std::max(result.peakResidentBytes, residentBytes(child));
        result.overMemory = result.peakResidentBytes > bounds.residentBytes;
        result.overTime = std::chrono::steady_clock::now() - start > bounds.time;
        if (result.overMemory || result.overTime) {
            ::kill(child, SIGKILL); // not reaped yet, so the id is still the child's
            while (wait4(child, &status, 0, &usage) < 0) {
            }
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    result.elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    result.peakResidentBytes =
        std::max(result.peakResidentBytes, static_cast<std::size_t>(usage.ru_maxrss) * 1024);
    return status;
}

} // namespace

std::filesystem::path stagedEngine() {
    return stageFolder() / "lib/pelorin/resources/pdf-engine/pdf-engine";
}

ProcessResult runEngine(const std::string& input, const std::filesystem::path& folder,
                        std::optional<ProcessBounds> bounds,
                        const std::vector<std::string>& environment) {
    const auto requestPath = folder / "request.json";
    const auto responsePath = folder / "response.json";
    std::ofstream(requestPath, std::ios::binary) << input;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, requestPath.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, responsePath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, (folder / "worker-error.txt").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());

    const std::string program = stagedEngine().string();
    const std::string tmpdir = "TMPDIR=" + folder.string();
    std::vector<char*> argv{const_cast<char*>(program.c_str()), nullptr};
    std::vector<char*> envp{const_cast<char*>("PATH=/usr/bin:/bin"),
                            const_cast<char*>("LANG=en_US.UTF-8"),
                            const_cast<char*>(tmpdir.c_str())};
    for (const auto& entry : environment) {
        envp.push_back(const_cast<char*>(entry.c_str()));
    }
    envp.push_back(nullptr);
    pid_t child = 0;
    const int spawned =
        posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        throw std::runtime_error("could not start the engine");

    ProcessResult result;
    int status = 0;
    if (bounds) {
        status = waitBounded(child, *bounds, result);
    } else {
        while (waitpid(child, &status, 0) < 0) {
        }
    }
    result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ostringstream output;
    output << std::ifstream(responsePath, std::ios::binary).rdbuf();
    result.output = output.str();
    return result;
}

} // namespace pelorin::test
