/*
 * Ties a uniquely named folder to an object's lifetime.
 */
#include "core/bridge/JobFolder.h"

#include "core/base/Uuid.h"
#include "core/storage/FileSystem.h"

#include <sys/stat.h>

#include <cerrno>
#include <system_error>

namespace pelorin {

JobFolder::JobFolder(const std::filesystem::path& jobsRoot)
    : path_(jobsRoot / Uuid::random().text()) {
    // mkdir makes one level only, so the parents must exist first.
    FileSystem::real().createFolders(jobsRoot);
    // A new folder, never one that is already there.
    if (::mkdir(path_.c_str(), 0700) != 0) {
        // After this throw the destructor never runs, so a folder already there is not deleted.
        throw std::system_error(errno, std::generic_category(),
                                "The job folder could not be created");
    }
}

JobFolder::~JobFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

} // namespace pelorin
