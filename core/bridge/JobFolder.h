#pragma once

#include <filesystem>

namespace pelorin {

// The private folder of one engine job: a new folder named by a new UUID (upper case) in the jobs
// folder, mode 0700, with missing parent folders made 0700 too. It and everything in it are
// removed when the job ends, however it ends; a failure to remove is ignored (leftovers are
// cleared at the next start).
class JobFolder {
public:
    // Creates the folder; a failure throws std::system_error.
    explicit JobFolder(const std::filesystem::path& jobsRoot);
    ~JobFolder();
    JobFolder(const JobFolder&) = delete;
    JobFolder& operator=(const JobFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace pelorin
