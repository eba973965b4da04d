#pragma once

// Where the tests find their data and the programs they start. The folders reach a test
// through its environment (set by CTest for every test case), and helper programs are built
// beside the test executable, so no absolute path is compiled into a test object and a fresh
// clone of the sources reuses the compiler cache of another tree.

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace pelorin::test {

namespace detail {
inline std::filesystem::path folderFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        throw std::runtime_error(std::string(name) + " is not set: run the tests through CTest.");
    }
    return value;
}
} // namespace detail

// The shared real PDF test files (read-only).
inline std::filesystem::path corpusFolder() {
    return detail::folderFromEnvironment("PELORIN_CORPUS_DIR");
}

// The installable tree the build stages (programs under lib/pelorin/resources).
inline std::filesystem::path stageFolder() {
    return detail::folderFromEnvironment("PELORIN_STAGE_DIR");
}

// The source folder of the running test's area, for data files kept beside the tests.
inline std::filesystem::path testSourceFolder() {
    return detail::folderFromEnvironment("PELORIN_TEST_SOURCE_DIR");
}

// A helper program built into the same folder as the running test executable.
inline std::filesystem::path programBesideTest(const std::string& name) {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / name;
}

} // namespace pelorin::test
