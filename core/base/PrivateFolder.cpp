#include "core/base/PrivateFolder.h"

#include "core/base/LocalError.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace pelorin::PrivateFolder {

void ensure(const std::filesystem::path& folder) {
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        throw LocalError(refusal);
    // Removed again between the two calls: nothing private is there.
    if (!PrivateFolder::exists(folder))
        throw LocalError(refusal);
}

bool exists(const std::filesystem::path& folder) {
    struct stat status {};
    if (::lstat(folder.c_str(), &status) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return false;
        throw LocalError(refusal);
    }
    if (!S_ISDIR(status.st_mode) || status.st_uid != ::geteuid() || (status.st_mode & 077) != 0)
        throw LocalError(refusal);
    return true;
}

} // namespace pelorin::PrivateFolder
