#include "validator/CommandLine.h"

#include <gtest/gtest.h>

namespace pelorin::validator {
namespace {

struct ArgumentCase {
    const char* name;
    std::vector<std::string> arguments;
    const char* flavour; // nullptr: refused
};

TEST(CommandLine, AcceptsTheValidatorArgumentsAndRefusesTheRest) {
    const ArgumentCase cases[] = {
        {"ua1", {"--format", "xml", "--flavour", "ua1", "candidate.pdf"}, "ua1"},
        {"options after file", {"candidate.pdf", "--flavour", "2b", "--format", "xml"}, "2b"},
        {"every pdfa flavour", {"--format", "xml", "--flavour", "4f", "a.pdf"}, "4f"},
        {"unknown flavour", {"--format", "xml", "--flavour", "ua3", "a.pdf"}, nullptr},
        {"flavour in capitals", {"--format", "xml", "--flavour", "UA1", "a.pdf"}, nullptr},
        {"other format", {"--format", "json", "--flavour", "ua1", "a.pdf"}, nullptr},
        {"no format", {"--flavour", "ua1", "a.pdf"}, nullptr},
        {"no flavour", {"--format", "xml", "a.pdf"}, nullptr},
        {"flavour without value", {"--format", "xml", "a.pdf", "--flavour"}, nullptr},
        {"no file", {"--format", "xml", "--flavour", "ua1"}, nullptr},
        {"two files", {"--format", "xml", "--flavour", "ua1", "a.pdf", "b.pdf"}, nullptr},
        {"unknown option", {"--format", "xml", "--flavour", "ua1", "--fast", "a.pdf"}, nullptr},
    };
    for (const ArgumentCase& c : cases) {
        auto parsed = CommandLine::parse(c.arguments);
        if (c.flavour) {
            ASSERT_TRUE(std::holds_alternative<CommandLine>(parsed)) << c.name;
            EXPECT_EQ(std::get<CommandLine>(parsed).flavour.code, c.flavour) << c.name;
        } else {
            ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << c.name;
            EXPECT_FALSE(std::get<std::string>(parsed).empty()) << c.name;
        }
    }
}

struct WorkersCase {
    const char* text;
    std::optional<int> workers; // nothing: refused
};

TEST(CommandLine, TakesTheNumberOfWorkersFromOneTo256) {
    EXPECT_EQ(
        std::get<CommandLine>(CommandLine::parse({"--format", "xml", "--flavour", "ua1", "a.pdf"}))
            .workers,
        std::nullopt);
    const WorkersCase cases[] = {{"1", 1},
                                 {"8", 8},
                                 {"256", 256},
                                 {"0", std::nullopt},
                                 {"257", std::nullopt},
                                 {"-2", std::nullopt},
                                 {"+2", std::nullopt},
                                 {"2x", std::nullopt},
                                 {"", std::nullopt}};
    for (const WorkersCase& c : cases) {
        auto parsed = CommandLine::parse(
            {"--format", "xml", "--workers", c.text, "--flavour", "ua1", "a.pdf"});
        if (c.workers) {
            ASSERT_TRUE(std::holds_alternative<CommandLine>(parsed)) << c.text;
            EXPECT_EQ(std::get<CommandLine>(parsed).workers, c.workers) << c.text;
        } else {
            ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << c.text;
            EXPECT_EQ(std::get<std::string>(parsed),
                      "The number of workers must be a whole number from 1 to 256.")
                << c.text;
        }
    }
    EXPECT_TRUE(std::holds_alternative<std::string>(
        CommandLine::parse({"--format", "xml", "--flavour", "ua1", "a.pdf", "--workers"})));
}

} // namespace
} // namespace pelorin::validator
