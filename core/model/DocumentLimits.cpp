#include "core/model/DocumentLimits.h"

#include <algorithm>

namespace pelorin::DocumentLimits {

namespace {

constexpr double mebibyte = 1048576.0;

// Counts beyond any real document; keeps products and sums far from overflowing.
std::int64_t sane(std::int64_t count) {
    return std::clamp<std::int64_t>(count, 0, std::int64_t{1} << 40);
}

} // namespace

std::int64_t cpuBudget(std::int64_t bytes, std::int64_t pages) {
    const double seconds = static_cast<double>(sane(bytes)) / 2.0 / mebibyte +
                           (static_cast<double>(sane(pages)) * 0.3 + 90.0);
    return std::min<std::int64_t>(static_cast<std::int64_t>(std::min(seconds, 600.0)), 600);
}

double workerTimeout(std::int64_t bytes, std::optional<std::int64_t> pages) {
    return static_cast<double>(cpuBudget(bytes, pages.value_or(maximumPages))) + 15.0;
}

double validatorTimeout(std::int64_t bytes, std::int64_t pages) {
    return static_cast<double>(sane(bytes)) * 0.2 / mebibyte +
           (static_cast<double>(sane(pages)) * 0.2 + 120.0);
}

std::int64_t workerMemoryBytes(std::int64_t bytes, std::int64_t pages, std::int64_t machineBytes) {
    constexpr std::int64_t gibibyte = std::int64_t{1} << 30;
    const std::int64_t wanted = gibibyte + sane(bytes) * 8 + sane(pages) * (std::int64_t{2} << 20);
    const std::int64_t machineShare = machineBytes > 0 ? sane(machineBytes) / 4 * 3 : wanted;
    return std::max(std::min(wanted, machineShare), gibibyte);
}

std::int64_t validatorHeapMegabytes(std::int64_t pages, std::int64_t nodes) {
    const std::int64_t wanted = std::max(sane(pages) * 3 / 2, sane(nodes) / 50);
    return std::min<std::int64_t>(wanted, 1536) + 512;
}

} // namespace pelorin::DocumentLimits
