#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace pelorin::test {

struct ProcessResult {
    int exitStatus = -1; // -1 when the program died by a signal
    std::string output;
};

// Runs the staged engine program the way the application does: in `folder`, with only PATH, LANG
// and TMPDIR in its environment, `input` on its standard input.
ProcessResult runEngine(const std::string& input, const std::filesystem::path& folder);

std::filesystem::path stagedEngine();

} // namespace pelorin::test
