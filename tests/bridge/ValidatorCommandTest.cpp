/*
 * Checks which validator ValidatorCommand::find picks from a resources folder and which command
 * line each kind gets. The first test lays out real folders and depends on which files are
 * present, without starting a validator. The second builds the commands from invented paths and
 * needs no files.
 */
#include "core/bridge/ValidatorCommand.h"

#include "core/evidence/ValidatorIdentity.h"

#include "tests/bridge/ScriptedResources.h"

#include <gtest/gtest.h>

namespace pelorin {
namespace {

struct FindCase {
    const char* name;
    bool java;
    bool jar;
    bool bundled;
    const char* expected; // the validator's name, or nullptr for none
};

TEST(ValidatorCommandTest, TheJavaValidatorNeedsBothRuntimeAndJar) {
    const FindCase cases[] = {
        {"everything", true, true, true, "veraPDF 1.30.2"},
        {"Java without the bundled validator", true, true, false, "veraPDF 1.30.2"},
        {"runtime without jar", true, false, true, "Pelorin PDF Validator 0.1.0"},
        {"jar without runtime", false, true, true, "Pelorin PDF Validator 0.1.0"},
        {"nothing", false, false, false, nullptr},
    };
    for (const FindCase& c : cases) {
        test::ScriptedResources resources;
        if (c.java)
            resources.installJava(nlohmann::json::object());
        // installJava() writes the jar along with the runtime, so the case without a jar has to
        // take it away again. remove_all accepts a folder that is not there.
        if (!c.jar)
            std::filesystem::remove_all(resources.resources() / "verapdf");
        // The opposite case: the jar has to be written by hand, since installJava() would bring
        // the runtime too.
        if (c.jar && !c.java) {
            std::filesystem::create_directories(resources.resources() / "verapdf");
            test::writeText(resources.resources() / "verapdf" / "veraPDF-greenfield-1.30.2.jar",
                            "jar");
        }
        if (c.bundled)
            resources.installValidator(nlohmann::json::object());
        const auto found = ValidatorCommand::find(resources.resources());
        ASSERT_EQ(found.has_value(), c.expected != nullptr) << c.name;
        if (found) {
            EXPECT_EQ(found->name, c.expected) << c.name;
        }
    }
}

TEST(ValidatorCommandTest, BothValidatorsGetTheSameArgumentsAfterTheJar) {
    // Without a jar the memory limit and the folder are passed in but appear nowhere in the
    // arguments.
    const ValidatorCommand bundled{"/r/pdf-validator/pdf-validator", std::nullopt,
                                   std::string(ValidatorIdentity::nameAndVersion)};
    EXPECT_EQ(bundled.arguments("ua2", 2048, "/jobs/A"),
              (std::vector<std::string>{"--format", "xml", "--flavour", "ua2", "candidate.pdf"}));
    // With a jar, 2048 becomes -Xmx2048m, a heap limit in megabytes, and the folder is used for
    // both user.home and java.io.tmpdir.
    const ValidatorCommand java{"/r/jre/Contents/Home/bin/java", "/r/verapdf/v.jar",
                                "veraPDF 1.30.2"};
    EXPECT_EQ(
        java.arguments("4f", 2048, "/jobs/A"),
        (std::vector<std::string>{"-Xmx2048m", "-Djava.awt.headless=true", "-Duser.home=/jobs/A",
                                  "-Djava.io.tmpdir=/jobs/A", "-jar", "/r/verapdf/v.jar",
                                  "--format", "xml", "--flavour", "4f", "candidate.pdf"}));
}

} // namespace
} // namespace pelorin
