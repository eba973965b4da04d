#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace pelorin {

// The last few error messages the user has seen, kept in memory only (never written anywhere)
// for the diagnostics report. Messages the scrubber rejects are only counted. Safe from any
// thread.
class DiagnosticsLog {
public:
    static constexpr std::size_t capacity = 20;

    struct Snapshot {
        std::vector<std::string> messages; // oldest first
        std::int64_t omitted = 0;          // rejected since the process started
    };

    DiagnosticsLog() = default;
    DiagnosticsLog(const DiagnosticsLog&) = delete;
    DiagnosticsLog& operator=(const DiagnosticsLog&) = delete;

    // The log of this process, made on first use.
    static DiagnosticsLog& shared();

    // Keeps the scrubbed message (the oldest goes once more than `capacity` are kept) or counts
    // it as omitted. Messages dropped for capacity are not counted.
    void record(std::string_view message, const std::vector<std::string>& documentStrings);

    // The messages and the omitted count, taken together.
    Snapshot snapshot() const;

private:
    mutable std::mutex lock_;
    std::deque<std::string> messages_;
    std::int64_t omitted_ = 0;
};

} // namespace pelorin
