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

// batch DIR RULE.json: runs the batch of the folder's PDFs with the saved rule as the batch sheet
// does, into projects in a temporary store; prints every step and the total as JSON.
int runBatchBench(const BenchContext& context);

// inventory DIR [DEPTH]: scans the folder as the inventory sheet does; prints the walk, every
// inspection and the total as JSON. Returns the process exit status.
int runInventoryBench(const BenchContext& context);

} // namespace pelorin::bench
