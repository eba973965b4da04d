#pragma once

#include "validator/Flavour.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace pelorin::validator {

// The program's arguments: --format xml --flavour <flavour> <file.pdf>, options in any order,
// and optionally --workers <n>, the most threads that read the pages (by default one per
// processor; the benchmarks and tests compare counts).
struct CommandLine {
    static constexpr int maximumWorkers = 256;

    Flavour flavour;
    std::string file;
    std::optional<int> workers;

    // The parsed arguments, or the sentence that says what is wrong with them.
    static std::variant<CommandLine, std::string> parse(const std::vector<std::string>& arguments);
    static constexpr std::string_view usage =
        "Usage: pdf-validator --format xml --flavour <flavour> [--workers <n>] <file.pdf>\n"
        "       pdf-validator --version";
};

} // namespace pelorin::validator
