/*
 * Lists one folder through the POSIX directory calls. The folder is opened as a descriptor, which
 * is then handed to a directory stream, so reading the names and looking up their facts use the
 * same folder even if its path is renamed meanwhile. Failing to open or read the folder throws,
 * while an item whose facts cannot be read is still returned with its name.
 */
#include "core/batch/FolderLister.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string_view>
#include <system_error>

namespace pelorin {

namespace {

struct ListedFolderCloser {
    // closedir also closes the descriptor the stream was made from, so list must not close it once
    // fdopendir has succeeded.
    void operator()(DIR* folder) const { ::closedir(folder); }
};

[[noreturn]] void throwListingError(int error) {
    throw std::system_error(error, std::generic_category(), "The folder could not be listed");
}

ListedItem describeListed(int folder, const char* name) {
    ListedItem item{name, std::nullopt, std::nullopt};
    struct stat facts {};
    // Without following links, a link is described even when its target is missing. A failure
    // here, such as an item deleted since readdir returned it, leaves kind and size absent.
    if (::fstatat(folder, name, &facts, AT_SYMLINK_NOFOLLOW) != 0)
        return item;
    if (S_ISDIR(facts.st_mode))
        item.kind = ListedItem::Kind::directory;
    else if (S_ISREG(facts.st_mode))
        item.kind = ListedItem::Kind::regularFile;
    else if (S_ISLNK(facts.st_mode))
        item.kind = ListedItem::Kind::symbolicLink;
    else
        item.kind = ListedItem::Kind::other;
    if (facts.st_size >= 0)
        item.size = static_cast<std::uint64_t>(facts.st_size);
    return item;
}

class PosixFolderLister final : public FolderLister {
public:
    std::vector<ListedItem> list(const std::filesystem::path& folder) override {
        const int descriptor =
            ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
        if (descriptor < 0)
            throwListingError(errno);
        std::unique_ptr<DIR, ListedFolderCloser> listing(::fdopendir(descriptor));
        if (!listing) {
            // errno is saved before close, which may change it. The descriptor is closed by hand
            // because a failed fdopendir does not take it over.
            const int error = errno;
            ::close(descriptor);
            throwListingError(error);
        }
        std::vector<ListedItem> items;
        while (true) {
            // readdir returns null both at the end and on an error, and sets errno only for the
            // error, so clearing it before each call is what tells the two apart.
            errno = 0;
            const dirent* found = ::readdir(listing.get());
            if (found == nullptr) {
                if (errno != 0)
                    throwListingError(errno);
                return items;
            }
            const std::string_view name = found->d_name;
            if (name == "." || name == "..")
                continue;
            items.push_back(describeListed(descriptor, found->d_name));
        }
    }
};

} // namespace

FolderLister& FolderLister::real() {
    static PosixFolderLister lister;
    return lister;
}

} // namespace pelorin
