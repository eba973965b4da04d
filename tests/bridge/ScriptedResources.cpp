/*
 * Builds a resources folder on disk in which links to one scripted program stand in for the
 * engine, the validator and Java, and reads back what those programs logged. Each program has its
 * script.json and its calls.jsonl in its own folder, so scripts and logs do not mix. Queries go to
 * the disk each time and keep nothing in memory, which lets a test poll while a program is still
 * running.
 */
#include "tests/bridge/ScriptedResources.h"
#include "tests/support/TestPaths.h"

#include <chrono>
#include <fstream>
#include <thread>

namespace pelorin::test {
namespace {

// A file that does not exist gives an empty list, because getline fails at once on a stream that
// did not open. A program that was not called yet thus counts as zero calls.
std::vector<nlohmann::json> callsIn(const std::filesystem::path& folder) {
    std::vector<nlohmann::json> calls;
    std::ifstream file(folder / "calls.jsonl");
    for (std::string line; std::getline(file, line);) {
        // A line still being written is skipped.
        auto call = nlohmann::json::parse(line, nullptr, false);
        if (!call.is_discarded())
            calls.push_back(std::move(call));
    }
    return calls;
}

} // namespace

void writeText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

void ScriptedResources::install(const std::filesystem::path& program,
                                const nlohmann::json& script) {
    std::filesystem::create_directories(program.parent_path());
    // create_symlink throws when the path is taken, so a second install keeps the link and
    // rewrites just the script. The log of earlier calls stays too.
    if (!std::filesystem::is_symlink(program)) {
        std::filesystem::create_symlink(programBesideTest("scripted-program"), program);
    }
    writeText(program.parent_path() / "script.json", script.dump());
}

void ScriptedResources::installEngine(const nlohmann::json& script) {
    install(engineFolder() / "pdf-engine", script);
}

void ScriptedResources::installValidator(const nlohmann::json& script) {
    install(validatorFolder() / "pdf-validator", script);
}

void ScriptedResources::installJava(const nlohmann::json& script) {
    install(javaFolder() / "java", script);
    std::filesystem::create_directories(resources() / "verapdf");
    writeText(resources() / "verapdf" / "veraPDF-greenfield-1.30.2.jar", "jar");
}

std::vector<nlohmann::json> ScriptedResources::engineCalls() const {
    return callsIn(engineFolder());
}

std::vector<nlohmann::json> ScriptedResources::validatorCalls() const {
    return callsIn(validatorFolder());
}

std::vector<nlohmann::json> ScriptedResources::javaCalls() const {
    return callsIn(javaFolder());
}

bool ScriptedResources::waitForEngineCalls(std::size_t count) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (engineCalls().size() < count) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

std::vector<std::filesystem::path> ScriptedResources::jobFolders() const {
    std::vector<std::filesystem::path> folders;
    std::error_code error;
    // The overloads taking an error code do not throw, so a missing jobs folder, or one that
    // cannot be read, ends the loop and gives what was found so far.
    for (std::filesystem::directory_iterator entry(jobs(), error), end; !error && entry != end;
         entry.increment(error)) {
        folders.push_back(entry->path());
    }
    return folders;
}

} // namespace pelorin::test
