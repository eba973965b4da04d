#pragma once

#include "core/base/Bytes.h"
#include "core/bridge/FileDescriptor.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pelorin {

// The PDFs directly inside a folder, as an agent may list them: names in order and whether more
// qualified than were listed.
struct AgentFolderListing {
    std::vector<std::string> names;
    bool truncated = false;
};

// The files of a folder the user granted to agents, reached only through the folder's open
// descriptor and a plain name (never a path), so that a symbolic link swapped in between a check
// and its use redirects nothing: every open refuses to follow a link, and the type of what was
// opened is checked on the opened descriptor. Platform failures are thrown as std::system_error
// carrying the error number; no sentence names a file.
class AgentFolderFiles {
public:
    virtual ~AgentFolderFiles() = default;

    // The regular files directly in `folder` whose extension is "pdf" in any case, without hidden
    // files, symbolic links, names that are not UTF-8 and entries that cannot be examined, sorted
    // by code point after canonical composition (NFC); at most `limit`.
    virtual AgentFolderListing listPdfs(int folder, std::size_t limit) = 0;

    // Opens `name` in `folder` for reading without following a link and without blocking.
    // Throws AgentFailure "file_not_allowed" when it is a link or not a regular file.
    virtual FileDescriptor openPdf(int folder, const std::string& name) = 0;

    // Creates `name` in `folder` (mode 0600, never over anything already there, a link
    // included), writes the bytes, synchronises and closes it. Throws AgentFailure
    // "export_not_created" when it cannot be created (nothing was made) and "export_incomplete"
    // when writing fails (the partial file stays for the caller to remove).
    virtual void createNew(int folder, const std::string& name, ByteView bytes) = 0;

    // The bytes of the regular file `name` in `folder`, at most `maximumBytes`, read without
    // following a link.
    virtual Bytes readBack(int folder, const std::string& name, std::uint64_t maximumBytes) = 0;

    // Deletes `name` from `folder` (a link itself, never its target).
    virtual void remove(int folder, const std::string& name) = 0;

    // The POSIX calls of this computer.
    static AgentFolderFiles& real();
};

} // namespace pelorin
