#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace pelorin::bench {

// What every verb of the driver gets: its own arguments and the staged engine resources.
struct BenchContext {
    std::vector<std::string> arguments;
    std::filesystem::path resources;
};

// inventory DIR [DEPTH]: scans the folder as the inventory sheet does; prints the walk, every
// inspection and the total as JSON. Returns the process exit status.
int runInventoryBench(const BenchContext& context);

} // namespace pelorin::bench
