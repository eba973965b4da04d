#include "validator/CommandLine.h"

#include <optional>

namespace pelorin::validator {

std::variant<CommandLine, std::string>
CommandLine::parse(const std::vector<std::string>& arguments) {
    std::optional<std::string> format;
    std::optional<std::string> flavour;
    std::optional<std::string> file;
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        if (argument == "--format" || argument == "--flavour") {
            if (index + 1 >= arguments.size()) {
                return "The option " + argument + " needs a value.";
            }
            (argument == "--format" ? format : flavour) = arguments[++index];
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
    return CommandLine{*parsed, *file};
}

} // namespace pelorin::validator
