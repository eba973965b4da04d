/*
 * Gives a test a folder on disk that lives as long as the object does.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace pelorin::testing {

// A fresh private folder under the system's temporary folder, deleted with everything in it.
class TemporaryFolder {
public:
    TemporaryFolder() {
        // mkdtemp writes the real name over the six X characters, so it needs a writable string.
        std::string pattern = (std::filesystem::temp_directory_path() / "pelorin-test.XXXXXX");
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("The temporary test folder could not be created.");
        }
        path_ = pattern;
    }
    ~TemporaryFolder() {
        // Taking an error code keeps a failed deletion from throwing out of the destructor, which
        // would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy would delete the folder while the other object still used it.
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

} // namespace pelorin::testing
