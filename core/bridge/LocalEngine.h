#pragma once

#include "core/base/Bytes.h"
#include "core/base/UserFolders.h"
#include "core/bridge/CancellationFlag.h"
#include "core/bridge/EngineResponse.h"
#include "core/bridge/JobFolder.h"
#include "core/checks/AdvisoryFacts.h"
#include "core/checks/ContrastReport.h"
#include "core/evidence/AppearanceComparison.h"
#include "core/evidence/ValidationEvidence.h"
#include "core/json/Json.h"
#include "core/model/LocalTranscript.h"
#include "core/model/ReviewRegions.h"
#include "core/structure/TaggingProposal.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <utility>

namespace pelorin {

struct PDFInspection;

struct LocalProject;
class PagePlan;

// The application's side of the PDF engine protocol. Every operation runs as one job in its own
// private folder under the jobs folder, hands its request to the outside engine program (and, for
// a validation pass, to the independent validator), and turns the reply into a typed result or a
// LocalError. Operations block the calling thread (call them from worker threads), are safe to run
// at the same time, and stop with CancellationError once their flag is cancelled.
class LocalEngine {
public:
    // The measurements of other subsystems that a validation pass and a searchable copy use. Each
    // is given the requester's cancellation: the comparison calls `checkCancellation` (which throws
    // CancellationError) between pages, the contrast measurement polls `isCancelled` and then
    // throws CancellationError itself. A service left empty fails like one that could not
    // complete.
    struct Services {
        std::function<AppearanceComparison(const SharedBytes& source, const SharedBytes& output,
                                           const std::function<void()>& checkCancellation)>
            compareAppearance;
        std::function<ContrastReport(const SharedBytes& pdf,
                                     const std::function<bool()>& isCancelled)>
            measureContrast;
        // Draws the invisible text layer PDF of a searchable copy.
        std::function<Bytes(ByteView source, const LocalTranscript& transcript)> drawTextLayer;
    };

    // `resourcesRoot` holds pdf-engine/, pdf-validator/ and the optional jre/ and verapdf/;
    // `jobsRoot` is the folder that receives one folder per job.
    LocalEngine(std::filesystem::path resourcesRoot, std::filesystem::path jobsRoot,
                Services services);

    // <folder of the running executable>/../lib/pelorin/resources, the executable being the
    // target of `self`. Fails with LocalError `noInstallationMessage` when it cannot be read.
    static std::filesystem::path
    installedResourcesRoot(const std::filesystem::path& self = "/proc/self/exe");
    // $XDG_CACHE_HOME/Pelorin/Jobs, or ~/.cache/Pelorin/Jobs when that is unset or relative.
    // Fails with LocalError `noHomeMessage` when the home folder is needed but cannot be found
    // (UserFolders::baseFolder).
    static std::filesystem::path
    userJobsRoot(const UserFolders::Sources& sources = UserFolders::system());

    const std::filesystem::path& resourcesRoot() const { return resourcesRoot_; }
    const std::filesystem::path& jobsRoot() const { return jobsRoot_; }
    std::filesystem::path enginePath() const;

    // Runs `work` with a new job folder and removes the folder afterwards, whatever happens. A
    // flag cancelled beforehand throws CancellationError and makes no folder.
    template <class Work> auto job(CancellationFlag& cancellation, Work&& work) const {
        cancellation.check();
        const JobFolder folder(jobsRoot_);
        return std::forward<Work>(work)(folder.path());
    }

    // Sends one request (a JSON object holding "operation") to the engine in `directory` and
    // returns the result of its reply. The time limit grows with the size of "source.pdf" in the
    // folder and with `pages` (1000 when absent).
    template <class Result>
    Result worker(const json::OrderedValue& request, const std::filesystem::path& directory,
                  std::optional<std::int64_t> pages, CancellationFlag& cancellation) const {
        return EngineResponse<Result>::decode(workerOutput(request, directory, pages, cancellation))
            .take();
    }

    // Removes every job folder an interrupted run left behind. Never fails.
    void clearInterruptedJobs() const;

    PDFInspection inspect(ByteView pdf, CancellationFlag& cancellation) const;
    AdvisoryFacts advisoryFacts(ByteView pdf, std::int64_t pages,
                                CancellationFlag& cancellation) const;
    TaggingProposal proposeTags(ByteView pdf, CancellationFlag& cancellation) const;
    ReviewRegions reviewRegions(ByteView pdf, CancellationFlag& cancellation) const;

    // A copy of the project's original with the reviewed recognised text as a searchable layer.
    std::pair<SharedBytes, PDFInspection> searchableCopy(const LocalProject& project,
                                                         CancellationFlag& cancellation) const;
    // A new PDF made of the project's original pages as the plan arranges them.
    std::pair<SharedBytes, PDFInspection> pageCopy(const LocalProject& project,
                                                   const PagePlan& plan,
                                                   CancellationFlag& cancellation) const;

    // One validation pass over the project's draft: the checked output and its evidence.
    std::pair<SharedBytes, ValidationEvidence> prepare(const LocalProject& project,
                                                       CancellationFlag& cancellation) const;

    static constexpr const char* sourceName = "source.pdf";
    static constexpr const char* candidateName = "candidate.pdf";
    static constexpr const char* missingEngineMessage =
        "The local PDF engine is missing. Install a complete Pelorin build.";
    static constexpr const char* noInstallationMessage =
        "Pelorin cannot find the folder it is installed in, so it cannot reach its PDF engine. "
        "Install a complete Pelorin build.";
    static constexpr const char* noHomeMessage =
        "Pelorin cannot find your home folder, so it has nowhere to keep its work files. Set "
        "HOME to your home folder and open Pelorin again.";

private:
    Bytes workerOutput(const json::OrderedValue& request, const std::filesystem::path& directory,
                       std::optional<std::int64_t> pages, CancellationFlag& cancellation) const;

    template <class Result>
    Result singleFile(const char* operation, ByteView pdf, std::optional<std::int64_t> pages,
                      CancellationFlag& cancellation) const;

    // Asks the engine for a new PDF from the files already in `directory` and reads back the
    // "candidate.pdf" it wrote, which must be the file its reply describes.
    std::pair<SharedBytes, PDFInspection> derivedCopy(const json::OrderedValue& request,
                                                      const std::filesystem::path& directory,
                                                      const char* mismatch,
                                                      CancellationFlag& cancellation) const;

    std::filesystem::path resourcesRoot_;
    std::filesystem::path jobsRoot_;
    Services services_;
};

} // namespace pelorin
