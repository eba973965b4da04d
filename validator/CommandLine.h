#pragma once

#include "validator/Flavour.h"

#include <string>
#include <variant>
#include <vector>

namespace pelorin::validator {

// The program's arguments: --format xml --flavour <flavour> <file.pdf>, options in any order.
struct CommandLine {
    Flavour flavour;
    std::string file;

    // The parsed arguments, or the sentence that says what is wrong with them.
    static std::variant<CommandLine, std::string> parse(const std::vector<std::string>& arguments);
    static constexpr std::string_view usage =
        "Usage: pdf-validator --format xml --flavour <flavour> <file.pdf>\n"
        "       pdf-validator --version";
};

} // namespace pelorin::validator
