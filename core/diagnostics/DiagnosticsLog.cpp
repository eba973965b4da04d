/*
 * Keeps a bounded list of scrubbed messages together with a count of the rejected ones. One mutex
 * guards both, so a snapshot never pairs the list of one moment with the count of another.
 */
#include "core/diagnostics/DiagnosticsLog.h"

#include "core/diagnostics/DiagnosticsScrubber.h"

namespace pelorin {

DiagnosticsLog& DiagnosticsLog::shared() {
    static DiagnosticsLog log;
    return log;
}

void DiagnosticsLog::record(std::string_view message,
                            const std::vector<std::string>& documentStrings) {
    // Scrubbing takes a while, so it runs before the lock is taken.
    std::optional<std::string> kept = DiagnosticsScrubber::clean(message, documentStrings);
    const std::lock_guard guard(lock_);
    if (!kept) {
        ++omitted_;
        return;
    }
    messages_.push_back(std::move(*kept));
    // With 20 messages held, the next one pushes out the first.
    if (messages_.size() > capacity)
        messages_.pop_front();
}

DiagnosticsLog::Snapshot DiagnosticsLog::snapshot() const {
    const std::lock_guard guard(lock_);
    return {{messages_.begin(), messages_.end()}, omitted_};
}

} // namespace pelorin
