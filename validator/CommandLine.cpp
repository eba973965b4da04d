#include "validator/CommandLine.h"

#include <charconv>
#include <optional>

namespace pelorin::validator {

namespace {

// A whole number from 1 to the maximum, written in decimal digits alone.
std::optional<int> workerCount(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || text[0] == '-' || error != std::errc() || stop != end || value < 1 ||
        value > CommandLine::maximumWorkers) {
        return std::nullopt;
    }
    return value;
}

} // namespace

std::variant<CommandLine, std::string>
CommandLine::parse(const std::vector<std::string>& arguments) {
    std::optional<std::string> format;
    std::optional<std::string> flavour;
    std::optional<std::string> file;
    std::optional<std::string> workers;
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        if (argument == "--format" || argument == "--flavour" || argument == "--workers") {
            if (index + 1 >= arguments.size()) {
                return "The option " + argument + " needs a value.";
            }
            (argument == "--format"    ? format
             : argument == "--flavour" ? flavour
                                       : workers) = arguments[++index];
        } else if (argument.starts_with("-") && argument != "-") {
            return "The option " + argument + " is not known.";
        } else if (file) {
            return std::string("Only one file can be checked at a time.");
        } else {
            file = argument;
        }
    }
    if (format != "xml") {
        return std::string("The report format must be given as --format xml.");
    }
    if (!flavour) {
        return std::string("The flavour must be given with --flavour.");
    }
    std::optional<Flavour> parsed = Flavour::parse(*flavour);
    if (!parsed) {
        return "The flavour " + *flavour + " is not known; use one of " +
               std::string(Flavour::accepted) + ".";
    }
    if (!file) {
        return std::string("No file to check was given.");
    }
    std::optional<int> workerLimit = workers ? workerCount(*workers) : std::nullopt;
    if (workers && !workerLimit) {
        return "The number of workers must be a whole number from 1 to " +
               std::to_string(maximumWorkers) + ".";
    }
    return CommandLine{*parsed, *file, workerLimit};
}

} // namespace pelorin::validator
