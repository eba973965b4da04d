#include "core/bridge/WorkerRun.h"

#include "core/base/LocalError.h"
#include "core/bridge/CancellationFlag.h"
#include "core/bridge/JobFiles.h"
#include "core/model/DocumentLimits.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace pelorin {
namespace {

// The largest file any child may write is a checked output. One byte more is allowed, so that an
// oversized output reaches the size checks and is refused with their sentence.
constexpr auto childFileLimit =
    static_cast<std::uint64_t>(DocumentLimits::maximumWorkerFileBytes) + 1;

std::vector<std::string> environmentFor(const std::filesystem::path& directory) {
    return {"PATH=/usr/bin:/bin", "LANG=en_US.UTF-8", "TMPDIR=" + directory.string()};
}

std::chrono::steady_clock::time_point deadlineAfter(double seconds) {
    using namespace std::chrono;
    const double bounded = std::isnan(seconds) ? 0.0 : std::clamp(seconds, 0.0, 1e8);
    return steady_clock::now() + duration_cast<steady_clock::duration>(duration<double>(bounded));
}

// Keeps a child recorded in the flag for exactly as long as it may run.
class Attachment {
public:
    Attachment(CancellationFlag& flag, std::shared_ptr<ChildProcess> child)
        : flag_(flag), child_(std::move(child)) {
        // A cancel that came after the flag check but before the launch is honoured here.
        if (flag_.attach(child_))
            child_->kill();
    }
    ~Attachment() { flag_.detach(child_); }
    Attachment(const Attachment&) = delete;
    Attachment& operator=(const Attachment&) = delete;

private:
    CancellationFlag& flag_;
    std::shared_ptr<ChildProcess> child_;
};

ChildProcess::Exit waitWithin(ChildProcess& child, double timeout) {
    if (!child.waitUntil(deadlineAfter(timeout)))
        child.kill();
    return child.wait();
}

} // namespace

Bytes WorkerRun::run(CancellationFlag& cancellation) const {
    cancellation.check();
    JobFiles::writeAtomically(directory / requestName, input);
    const FileDescriptor output = JobFiles::createEmpty(directory / outputName);
    const FileDescriptor error = JobFiles::createEmpty(directory / errorName);
    const FileDescriptor request = JobFiles::openForReading(directory / requestName);

    const std::shared_ptr<ChildProcess> child = ChildProcess::launch(
        {executable, arguments, environmentFor(directory), directory, request.get(), output.get(),
         error.get(), childFileLimit, maximumMemory});
    ChildProcess::Exit exit;
    {
        const Attachment attachment(cancellation, child);
        exit = waitWithin(*child, timeout);
    }
    checkExit(exit, cancellation);
    return JobFiles::read(directory / outputName, maximumOutput, tooLargeMessage);
}

void WorkerRun::checkExit(const ChildProcess::Exit& exit,
                          const CancellationFlag& cancellation) const {
    // A cancellation wins over every outcome, a successful one included.
    cancellation.check();
    if (exit.signalled || !acceptedExitCodes.contains(exit.code))
        throw LocalError(stoppedMessage);
}

} // namespace pelorin
