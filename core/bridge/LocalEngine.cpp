/*
 * Locates the installed resources and the jobs folder, and runs the engine program for one
 * request. The request becomes JSON bytes, goes to a WorkerRun with time and memory limits derived
 * from the document, and the reply returns undecoded for `worker` to parse. The paths and services
 * are set by the constructor and only read afterwards.
 */
#include "core/bridge/LocalEngine.h"

#include "core/base/MachineMemory.h"
#include "core/bridge/JobFiles.h"
#include "core/bridge/WorkerRun.h"
#include "core/model/DocumentLimits.h"

namespace pelorin {

LocalEngine::LocalEngine(std::filesystem::path resourcesRoot, std::filesystem::path jobsRoot,
                         Services services)
    : resourcesRoot_(std::move(resourcesRoot)), jobsRoot_(std::move(jobsRoot)),
      services_(std::move(services)) {}

std::filesystem::path LocalEngine::installedResourcesRoot(const std::filesystem::path& self) {
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink(self, error);
    // A relative folder would depend on wherever the application was started.
    if (error || !executable.is_absolute())
        throw LocalError(noInstallationMessage);
    // For /opt/app/bin/pelorin this gives /opt/app/lib/pelorin/resources. The ".." is removed from
    // the text alone, so nothing here checks that the folder exists.
    return (executable.parent_path() / ".." / "lib" / "pelorin" / "resources").lexically_normal();
}

std::filesystem::path LocalEngine::userJobsRoot(const UserFolders::Sources& sources) {
    return UserFolders::baseFolder("XDG_CACHE_HOME", ".cache", noHomeMessage, sources) / "Pelorin" /
           "Jobs";
}

std::filesystem::path LocalEngine::enginePath() const {
    return resourcesRoot_ / "pdf-engine" / "pdf-engine";
}

Bytes LocalEngine::workerOutput(const json::OrderedValue& request,
                                const std::filesystem::path& directory,
                                std::optional<std::int64_t> pages,
                                CancellationFlag& cancellation) const {
    const std::filesystem::path engine = enginePath();
    // Checked before launching so that a missing engine gives a sentence for the user instead of a
    // bare system error.
    if (!JobFiles::isExecutableFile(engine))
        throw LocalError(missingEngineMessage);
    const std::string text = json::encode(request);
    // The time limit counts the document in the folder; the engine is not told about it.
    const auto sourceBytes =
        static_cast<std::int64_t>(JobFiles::sizeOrZero(directory / sourceName));
    // The initialisers are positional and must keep the member order of WorkerRun. A missing
    // source.pdf counts as 0 bytes, and an unknown page count is taken as the maximum for the
    // memory limit.
    const WorkerRun run{engine,
                        {},
                        Bytes(text.begin(), text.end()),
                        directory,
                        "response.json",
                        DocumentLimits::workerTimeout(sourceBytes, pages),
                        {0},
                        DocumentLimits::maximumWorkerResponseBytes,
                        static_cast<std::uint64_t>(DocumentLimits::workerMemoryBytes(
                            sourceBytes, pages.value_or(DocumentLimits::maximumPages),
                            MachineMemory::totalBytes()))};
    return run.run(cancellation);
}

// This deletes the whole jobs folder, including the folders of jobs still running, so call it
// before any job starts. The next JobFolder creates the root again.
void LocalEngine::clearInterruptedJobs() const {
    std::error_code ignored;
    std::filesystem::remove_all(jobsRoot_, ignored);
}

} // namespace pelorin
