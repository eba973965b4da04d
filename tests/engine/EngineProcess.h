#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pelorin::test {

struct ProcessResult {
    int exitStatus = -1; // -1 when the program died by a signal
    std::string output;
    // Filled by a bounded run only.
    bool overTime = false;   // killed at its wall-clock bound
    bool overMemory = false; // killed at its resident-memory bound
    std::chrono::milliseconds elapsed{0};
    std::size_t peakResidentBytes = 0;
};

// The wall-clock time and resident memory one run may take; past either the engine is killed.
struct ProcessBounds {
    std::chrono::milliseconds time;
    std::size_t residentBytes;
};

// Runs the staged engine program the way the application does: in `folder`, with only PATH, LANG
// and TMPDIR in its environment (and the NAME=value entries of `environment`), `input` on its
// standard input. With `bounds`, a run that hangs or runs away is killed and reported instead of
// holding the test up.
ProcessResult runEngine(const std::string& input, const std::filesystem::path& folder,
                        std::optional<ProcessBounds> bounds = std::nullopt,
                        const std::vector<std::string>& environment = {});

std::filesystem::path stagedEngine();

} // namespace pelorin::test
