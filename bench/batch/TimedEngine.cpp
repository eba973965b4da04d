/*
 * Forwards engine calls to the wrapped service and logs the duration of each. All the operations
 * go through one template, which hands the result or the exception on unchanged. The operations
 * are const, so the log and its lock are mutable members. A step enters the log when its call
 * ends, so steps() shows finished calls only.
 */
#include "TimedEngine.h"

#include "core/model/PDFInspection.h"

#include <chrono>

namespace pelorin::bench {

// Can be defined here and not in the header because it is private and used only by the members
// below.
template <class Call> auto TimedEngine::timed(const char* operation, Call call) const {
    const auto start = std::chrono::steady_clock::now();
    const auto record = [&] {
        // The time is read before the lock is taken, so waiting for another thread's entry is not
        // counted as engine time.
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        const std::lock_guard guard(lock_);
        steps_.push_back({operation, elapsed.count()});
    };
    try {
        // The result is held in a variable so that the time can be logged between the end of the
        // call and the return.
        auto result = call();
        record();
        return result;
    } catch (...) {
        record();
        // Rethrows the same exception with its type intact, so callers see what the real engine
        // threw.
        throw;
    }
}

PDFInspection TimedEngine::inspect(ByteView pdf, CancellationFlag& cancellation) const {
    return timed("inspect", [&] { return engine_.inspect(pdf, cancellation); });
}

std::pair<SharedBytes, ValidationEvidence>
TimedEngine::prepare(const LocalProject& project, CancellationFlag& cancellation) const {
    return timed("prepare", [&] { return engine_.prepare(project, cancellation); });
}

std::pair<SharedBytes, PDFInspection>
TimedEngine::searchableCopy(const LocalProject& project, CancellationFlag& cancellation) const {
    return timed("searchableCopy", [&] { return engine_.searchableCopy(project, cancellation); });
}

std::pair<SharedBytes, PDFInspection> TimedEngine::pageCopy(const LocalProject& project,
                                                            const PagePlan& plan,
                                                            CancellationFlag& cancellation) const {
    return timed("pageCopy", [&] { return engine_.pageCopy(project, plan, cancellation); });
}

AdvisoryFacts TimedEngine::advisoryFacts(ByteView pdf, std::int64_t pages,
                                         CancellationFlag& cancellation) const {
    return timed("advisoryFacts", [&] { return engine_.advisoryFacts(pdf, pages, cancellation); });
}

TaggingProposal TimedEngine::proposeTags(ByteView pdf, CancellationFlag& cancellation) const {
    return timed("proposeTags", [&] { return engine_.proposeTags(pdf, cancellation); });
}

ReviewRegions TimedEngine::reviewRegions(ByteView pdf, CancellationFlag& cancellation) const {
    return timed("reviewRegions", [&] { return engine_.reviewRegions(pdf, cancellation); });
}

std::vector<EngineStep> TimedEngine::steps() const {
    // The copy is made while the lock is held, and callers then read their own list even if
    // further steps are logged.
    const std::lock_guard guard(lock_);
    return steps_;
}

} // namespace pelorin::bench
