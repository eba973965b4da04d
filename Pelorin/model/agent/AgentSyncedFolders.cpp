#include "Pelorin/model/agent/AgentSyncedFolders.h"

#include "core/bridge/FileDescriptor.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace pelorin::AgentSyncedFolders {

namespace {

// More folders above one another than a path of PATH_MAX bytes can name.
constexpr int deepestWalk = 2048;

bool hasMarkerEntry(int folder) {
    // The two fixed names are found without listing the folder.
    for (const char* name : {".dropbox", ".stfolder"}) {
        struct stat status {};
        if (::fstatat(folder, name, &status, AT_SYMLINK_NOFOLLOW) == 0)
            return true;
    }
    // A journal's name carries the client's id: the folder is listed.
    const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0)
        return false;
    DIR* entries = ::fdopendir(listing);
    if (entries == nullptr) {
        ::close(listing);
        return false;
    }
    bool found = false;
    while (const dirent* entry = ::readdir(entries)) {
        if (isMarker(entry->d_name)) {
            found = true;
            break;
        }
    }
    ::closedir(entries);
    return found;
}

} // namespace

bool isMarker(std::string_view name) {
    if (name == ".dropbox" || name == ".stfolder" || name == ".csync_journal.db")
        return true;
    if (!name.ends_with(".db"))
        return false;
    return name.starts_with(".sync_") || name.starts_with("._sync_");
}

bool synced(int folder) {
    FileDescriptor current(::fcntl(folder, F_DUPFD_CLOEXEC, 0));
    if (current.get() < 0)
        return false;
    for (int level = 0; level < deepestWalk; ++level) {
        if (hasMarkerEntry(current.get()))
            return true;
        FileDescriptor parent(::openat(current.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
        struct stat here {};
        struct stat above {};
        if (parent.get() < 0 || ::fstat(current.get(), &here) != 0 ||
            ::fstat(parent.get(), &above) != 0)
            return false;
        // The root is its own parent.
        if (here.st_dev == above.st_dev && here.st_ino == above.st_ino)
            return false;
        current = std::move(parent);
    }
    return false;
}

} // namespace pelorin::AgentSyncedFolders
