#include "core/bridge/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <string>
#include <system_error>

namespace pelorin {
namespace {

// The process file descriptor calls, through the kernel interface (the C library's declarations
// of them lack C linkage in C++ on this platform).
int pidfdOpen(pid_t pid) {
    return static_cast<int>(syscall(SYS_pidfd_open, pid, 0u));
}

int pidfdSendSignal(int pidfd, int signal) {
    return static_cast<int>(syscall(SYS_pidfd_send_signal, pidfd, signal, nullptr, 0u));
}

// A program built with AddressSanitizer reserves terabytes of address space for its shadow memory
// as it starts, so no address-space or data limit lets it run. The programs started here are built
// like this launcher; in such a build their memory limit is the sanitizer's own limit on resident
// memory (it ends the program with status 1) instead.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool addressSanitized = true;
#else
constexpr bool addressSanitized = false;
#endif

// What the child needs between fork and exec, prepared beforehand: only async-signal-safe calls
// may run in the child of a multi-threaded process.
struct Prepared {
    std::string executable;
    std::vector<std::string> texts; // arguments, then environment, owning the bytes below
    std::vector<char*> argv;
    std::vector<char*> envp;
    std::string directory;
    int streams[3];
    rlim_t maximumFileSize;
    rlim_t maximumMemory; // 0: none, or set through the environment
    pid_t parent;
    int highestDescriptor;
};

std::vector<char*> pointers(std::vector<std::string>& texts, std::size_t from, std::size_t to) {
    std::vector<char*> result;
    for (std::size_t i = from; i < to; ++i)
        result.push_back(texts[i].data());
    result.push_back(nullptr);
    return result;
}

Prepared prepare(const ChildProcess::Launch& launch) {
    Prepared prepared{launch.executable.string(),
                      {},
                      {},
                      {},
                      launch.directory.string(),
                      {launch.input, launch.output, launch.error},
                      static_cast<rlim_t>(launch.maximumFileSize),
                      addressSanitized ? 0 : static_cast<rlim_t>(launch.maximumMemory),
                      getpid(),
                      static_cast<int>(std::clamp<long>(sysconf(_SC_OPEN_MAX), 1024, INT_MAX))};
    prepared.texts.push_back(prepared.executable);
    prepared.texts.insert(prepared.texts.end(), launch.arguments.begin(), launch.arguments.end());
    const std::size_t argumentCount = prepared.texts.size();
    prepared.texts.insert(prepared.texts.end(), launch.environment.begin(),
                          launch.environment.end());
    if (addressSanitized && launch.maximumMemory > 0) {
        prepared.texts.push_back(
            "ASAN_OPTIONS=hard_rss_limit_mb=" +
            std::to_string(std::max<std::uint64_t>(launch.maximumMemory / (1024 * 1024), 1)));
    }
    prepared.argv = pointers(prepared.texts, 0, argumentCount);
    prepared.envp = pointers(prepared.texts, argumentCount, prepared.texts.size());
    return prepared;
}

[[noreturn]] void failInChild(int report) {
    const int error = errno;
    [[maybe_unused]] const ssize_t written = write(report, &error, sizeof error);
    _exit(127);
}

// Marks every descriptor from 3 up close-on-exec, so the program sees only its three streams
// (and the launch report pipe, already close-on-exec, stays usable until exec).
void closeOthersOnExec(int highestDescriptor) {
    if (close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) == 0)
        return;
    for (int fd = 3; fd < highestDescriptor; ++fd)
        fcntl(fd, F_SETFD, FD_CLOEXEC);
}

void resetSignals() {
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction standard = {};
    standard.sa_handler = SIG_DFL;
    for (int signal = 1; signal < NSIG; ++signal) {
        if (signal != SIGKILL && signal != SIGSTOP)
            sigaction(signal, &standard, nullptr);
    }
}

// Runs in the child between fork and exec; never returns.
[[noreturn]] void becomeChild(const Prepared& prepared, int report) {
    // Die with the launching thread; if the parent is already gone, stop here.
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != prepared.parent)
        _exit(127);
    report = fcntl(report, F_DUPFD_CLOEXEC, 3);
    if (report < 0)
        _exit(127);
    int moved[3];
    for (int i = 0; i < 3; ++i) {
        moved[i] = fcntl(prepared.streams[i], F_DUPFD, 3);
        if (moved[i] < 0)
            failInChild(report);
    }
    for (int i = 0; i < 3; ++i) {
        if (dup2(moved[i], i) < 0)
            failInChild(report);
    }
    closeOthersOnExec(prepared.highestDescriptor);
    resetSignals();
    // A group of its own, so a kill reaches whatever the program starts in turn.
    if (setpgid(0, 0) != 0)
        failInChild(report);
    // The file-size limit's signal would otherwise write a core dump of document content.
    const rlimit fileSize{prepared.maximumFileSize, prepared.maximumFileSize};
    const rlimit noCore{0, 0};
    if (setrlimit(RLIMIT_FSIZE, &fileSize) != 0 || setrlimit(RLIMIT_CORE, &noCore) != 0)
        failInChild(report);
    const rlimit memory{prepared.maximumMemory, prepared.maximumMemory};
    if (prepared.maximumMemory > 0 && setrlimit(RLIMIT_AS, &memory) != 0)
        failInChild(report);
    if (chdir(prepared.directory.c_str()) != 0)
        failInChild(report);
    execve(prepared.executable.c_str(), prepared.argv.data(), prepared.envp.data());
    failInChild(report);
}

// The error number the child reported before exec, or 0 when exec succeeded (the pipe closed).
int launchError(int report) {
    int error = 0;
    ssize_t got = 0;
    do {
        got = read(report, &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    return got == static_cast<ssize_t>(sizeof error) ? error : 0;
}

// Waits for the child to end; with WNOWAIT in `options` it stays unreaped. False on a failure
// other than an interruption.
bool collect(int pidfd, siginfo_t& info, int options) {
    while (waitid(P_PIDFD, static_cast<id_t>(pidfd), &info, WEXITED | options) != 0) {
        if (errno != EINTR)
            return false;
    }
    return true;
}

[[noreturn]] void throwError(int error, const char* what) {
    throw std::system_error(error, std::generic_category(), what);
}

} // namespace

std::shared_ptr<ChildProcess> ChildProcess::launch(const Launch& launch) {
    const Prepared prepared = prepare(launch);
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0)
        throwError(errno, "The program could not be started");
    const pid_t pid = fork();
    if (pid == 0)
        becomeChild(prepared, report[1]);
    const int forkError = errno;
    close(report[1]);
    if (pid < 0) {
        close(report[0]);
        throwError(forkError, "The program could not be started");
    }
    // The child makes its own group too; doing it here as well means no kill can come before it.
    setpgid(pid, pid);
    // The child is not waited for yet, so its process id cannot have been reused here.
    const int pidfd = pidfdOpen(pid);
    if (pidfd < 0) {
        const int openError = errno;
        ::kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        close(report[0]);
        throwError(openError, "The program could not be started");
    }
    std::shared_ptr<ChildProcess> child(new ChildProcess(pidfd, pid));
    const int error = launchError(report[0]);
    close(report[0]);
    if (error != 0) {
        child->wait();
        throwError(error, "The program could not be started");
    }
    return child;
}

ChildProcess::~ChildProcess() {
    if (!waited_) {
        kill();
        reap();
    }
    close(pidfd_);
}

void ChildProcess::kill() const noexcept {
    const std::lock_guard lock(reaping_);
    // While the leader is unreaped its process id, and so its group's id, cannot be reused.
    if (!waited_)
        ::kill(-pid_, SIGKILL);
    pidfdSendSignal(pidfd_, SIGKILL);
}

bool ChildProcess::reap() {
    siginfo_t info = {};
    if (!collect(pidfd_, info, WNOWAIT))
        return false;
    const std::lock_guard lock(reaping_);
    if (!collect(pidfd_, exit_, 0))
        return false;
    waited_ = true;
    return true;
}

bool ChildProcess::waitUntil(std::chrono::steady_clock::time_point deadline) const {
    using namespace std::chrono;
    for (;;) {
        const auto left = ceil<milliseconds>(deadline - steady_clock::now()).count();
        pollfd ended{pidfd_, POLLIN, 0};
        const int ready =
            poll(&ended, 1, static_cast<int>(std::clamp<long long>(left, 0, INT_MAX)));
        if (ready > 0)
            return true;
        if (ready == 0 && left <= 0)
            return false;
        if (ready < 0 && errno != EINTR)
            throwError(errno, "The program could not be waited for");
    }
}

ChildProcess::Exit ChildProcess::wait() {
    if (!reap())
        throwError(errno, "The program could not be waited for");
    return {exit_.si_code != CLD_EXITED, exit_.si_status};
}

} // namespace pelorin
