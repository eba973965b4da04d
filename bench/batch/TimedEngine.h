#pragma once

#include "Pelorin/model/document/EngineService.h"

#include <mutex>
#include <string>
#include <vector>

namespace pelorin::bench {

// One timed engine step: the operation's name and its wall-clock seconds.
struct EngineStep {
    std::string operation;
    double seconds = 0;
};

// Passes every call to the real engine service and records how long each took, failures
// included, so a run's overhead can be set against the engine's own time.
class TimedEngine final : public EngineService {
public:
    explicit TimedEngine(const EngineService& engine) : engine_(engine) {}

    PDFInspection inspect(ByteView pdf, CancellationFlag& cancellation) const override;
    std::pair<SharedBytes, ValidationEvidence>
    prepare(const LocalProject& project, CancellationFlag& cancellation) const override;
    std::pair<SharedBytes, PDFInspection>
    searchableCopy(const LocalProject& project, CancellationFlag& cancellation) const override;
    std::pair<SharedBytes, PDFInspection> pageCopy(const LocalProject& project,
                                                   const PagePlan& plan,
                                                   CancellationFlag& cancellation) const override;
    AdvisoryFacts advisoryFacts(ByteView pdf, std::int64_t pages,
                                CancellationFlag& cancellation) const override;
    TaggingProposal proposeTags(ByteView pdf, CancellationFlag& cancellation) const override;
    ReviewRegions reviewRegions(ByteView pdf, CancellationFlag& cancellation) const override;

    std::vector<EngineStep> steps() const;

private:
    template <class Call> auto timed(const char* operation, Call call) const;

    const EngineService& engine_;
    mutable std::mutex lock_;
    mutable std::vector<EngineStep> steps_;
};

} // namespace pelorin::bench
