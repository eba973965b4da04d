#pragma once

#include "tests/support/TemporaryFolder.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace pelorin::test {

// A private temporary folder holding a resources folder whose engine, bundled validator and
// optional Java runtime are the scripted test program, each following its own script, and an
// empty jobs folder. Removed with everything in it when the fixture goes.
class ScriptedResources {
public:
    const std::filesystem::path& root() const { return root_.path(); }
    std::filesystem::path resources() const { return root_ / "resources"; }
    std::filesystem::path jobs() const { return root() / "cache" / "Pelorin" / "Jobs"; }

    // Installs the scripted program as pdf-engine/pdf-engine, pdf-validator/pdf-validator or
    // jre/Contents/Home/bin/java (with the veraPDF jar beside it), following `script`. Installing
    // again replaces the script.
    void installEngine(const nlohmann::json& script);
    void installValidator(const nlohmann::json& script);
    void installJava(const nlohmann::json& script);

    // What each program recorded about its calls, in order.
    std::vector<nlohmann::json> engineCalls() const;
    std::vector<nlohmann::json> validatorCalls() const;
    std::vector<nlohmann::json> javaCalls() const;

    // Waits until the engine has been called `count` times (at most ten seconds).
    bool waitForEngineCalls(std::size_t count) const;

    // The job folders currently in the jobs folder.
    std::vector<std::filesystem::path> jobFolders() const;

    std::filesystem::path engineFolder() const { return resources() / "pdf-engine"; }
    std::filesystem::path validatorFolder() const { return resources() / "pdf-validator"; }
    std::filesystem::path javaFolder() const { return resources() / "jre/Contents/Home/bin"; }

private:
    void install(const std::filesystem::path& program, const nlohmann::json& script);

    TemporaryFolder root_;
};

// Writes `text` to `path`.
void writeText(const std::filesystem::path& path, const std::string& text);

} // namespace pelorin::test
