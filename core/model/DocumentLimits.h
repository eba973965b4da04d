#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace pelorin {

// The size, page, time and memory limits of one document and of the programs that work on it.
// Counts that no real file produces (negative, or large enough to overflow) are clamped.
namespace DocumentLimits {

inline constexpr std::int64_t maximumBytes = 262'144'000; // 250 MiB original
inline constexpr std::int64_t maximumPages = 1000;
inline constexpr std::int64_t maximumWorkerFileBytes = 629'145'600;     // 600 MiB output
inline constexpr std::int64_t maximumWorkerResponseBytes = 134'217'728; // 128 MiB reply
inline constexpr std::int64_t maximumValidatorReportBytes = 16'777'216; // 16 MiB report
// The largest page count or byte size a stored record may state: that of the largest file any
// worker writes, far beyond any real document. A record stating more is damaged and refused.
inline constexpr std::int64_t maximumStatedCount = maximumWorkerFileBytes;
inline constexpr std::string_view summary = "up to 250 MB and 1,000 pages";

// The engine's processor-time budget in whole seconds, 90 to 600.
std::int64_t cpuBudget(std::int64_t bytes, std::int64_t pages);

// The engine's wall-clock limit: the budget plus 15 seconds; no page count counts as the maximum.
double workerTimeout(std::int64_t bytes, std::optional<std::int64_t> pages);

// The validator's wall-clock limit in seconds (no upper bound).
double validatorTimeout(std::int64_t bytes, std::int64_t pages);

// The memory of one engine or bundled validator run in bytes: 1 GiB, 8 bytes for each byte of the
// document and 2 MiB a page; at most three quarters of the machine's memory (when it is known,
// above 0), never below 1 GiB.
std::int64_t workerMemoryBytes(std::int64_t bytes, std::int64_t pages, std::int64_t machineBytes);

// The validator's heap in megabytes, 512 to 2048.
std::int64_t validatorHeapMegabytes(std::int64_t pages, std::int64_t nodes);

} // namespace DocumentLimits

} // namespace pelorin
