#include "core/base/PrivateFolder.h"

#include "core/base/LocalError.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace pelorin::PrivateFolder {

void ensure(const std::filesystem::path& folder) {
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        throw LocalError(refusal);
    struct stat status {};
    if (::lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) ||
        status.st_uid != ::geteuid() || (status.st_mode & 077) != 0)
        throw LocalError(refusal);
}

} // namespace pelorin::PrivateFolder
