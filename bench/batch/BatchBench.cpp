// pelorin-batch-bench VERB ARGUMENTS…: runs the application's folder work headless with the
// staged engine (PELORIN_RESOURCES, or this build's staged tree) and prints its step times as
// JSON. Exits 2 on a usage error and 1 when the run fails.

#include "BenchVerbs.h"

#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <string>

namespace {

using namespace pelorin::bench;

struct Verb {
    const char* usage;
    std::function<int(const BenchContext&)> run;
};

// One row per verb; a new verb is one more row.
const std::map<std::string, Verb>& verbs() {
    static const std::map<std::string, Verb> table{
        {"batch", {"batch DIR RULE.json", runBatchBench}},
        {"inventory", {"inventory DIR [DEPTH]", runInventoryBench}},
    };
    return table;
}

int usage() {
    std::cerr << "Usage:\n";
    for (const auto& [name, verb] : verbs())
        std::cerr << "  pelorin-batch-bench " << verb.usage << "\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return usage();
    const auto verb = verbs().find(argv[1]);
    if (verb == verbs().end())
        return usage();
    BenchContext context;
    context.arguments.assign(argv + 2, argv + argc);
    const char* resources = std::getenv("PELORIN_RESOURCES");
    context.resources = resources != nullptr ? std::filesystem::path(resources)
                                             : std::filesystem::path(PELORIN_BENCH_STAGE_DIR) /
                                                   "lib/pelorin/resources";
    try {
        const int status = verb->second.run(context);
        return status == 2 ? usage() : status;
    } catch (const std::exception& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
}
