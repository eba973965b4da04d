#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <signal.h>
#include <sys/types.h>

namespace pelorin {

// One outside program started by the application, held through a process file descriptor
// (pidfd): it is waited for and signalled through that descriptor, so no signal can ever reach
// another process that happens to reuse its process id. The child leads a process group of its
// own, and a kill reaches the whole group (only while the leader is unreaped, so the group's id
// cannot have been reused), so nothing it starts survives it. The child gets exactly the given
// standard streams, working folder, environment, file-size and memory limits, no core dumps, no
// other open descriptor, and dies with SIGKILL when the thread that launched it ends. A child still
// running when its handle is destroyed is killed and waited for, so none is left behind.
class ChildProcess {
public:
    struct Launch {
        std::filesystem::path executable;
        // The arguments after the program name (the executable's path is the first argument).
        std::vector<std::string> arguments;
        // Entries of the form NAME=value; nothing is inherited.
        std::vector<std::string> environment;
        std::filesystem::path directory;
        // Descriptors that become the child's standard input, output and error.
        int input = -1;
        int output = -1;
        int error = -1;
        // RLIMIT_FSIZE: the largest file the child may write, in bytes.
        std::uint64_t maximumFileSize = 0;
        // RLIMIT_AS: the most address space the child may map, in bytes; 0 for no limit. Past it
        // the child's allocations fail. (A build with AddressSanitizer limits resident memory
        // instead, through the sanitizer.)
        std::uint64_t maximumMemory = 0;
    };

    struct Exit {
        // True when the child ended through a signal; `code` is then the signal number.
        bool signalled = false;
        int code = 0;
    };

    // Starts the child; a failure to start (no such program, not executable, no such folder)
    // throws std::system_error with the error number.
    static std::shared_ptr<ChildProcess> launch(const Launch& launch);

    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Sends SIGKILL to the child and its group; callable from any thread. Once the child has been
    // waited for, the signal reaches nothing.
    void kill() const noexcept;

    // Blocks until the child has ended or the deadline has passed; true when it has ended.
    bool waitUntil(std::chrono::steady_clock::time_point deadline) const;

    // Blocks until the child has ended and collects how it ended. Called once.
    Exit wait();

private:
    ChildProcess(int pidfd, pid_t pid) : pidfd_(pidfd), pid_(pid) {}

    // Waits for the child to end, then reaps it under the lock `kill` takes; false on failure.
    bool reap();

    int pidfd_;
    pid_t pid_;
    mutable std::mutex reaping_;
    bool waited_ = false;
    siginfo_t exit_ = {};
};

} // namespace pelorin
