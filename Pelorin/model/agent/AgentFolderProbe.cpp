#include "Pelorin/model/agent/AgentFolderProbe.h"

#include "core/base/LocalError.h"

#include <linux/magic.h>
#include <sys/vfs.h>

#include <array>
#include <cerrno>
#include <string>

namespace pelorin {

namespace {

// File systems whose files live on another computer or are served by a user-space program.
// Values from linux/magic.h and the file systems' own sources where that header has none.
constexpr std::array<unsigned long, 9> remoteFileSystems{
    NFS_SUPER_MAGIC, // NFS
    SMB_SUPER_MAGIC, // SMB (old client)
    0xFE534D42UL,    // SMB2/SMB3
    0xFF534D42UL,    // CIFS
    0x65735546UL,    // FUSE
    0x6B414653UL,    // AFS (kAFS)
    0x5346414FUL,    // OpenAFS
    0x00C36400UL,    // Ceph
    0x01021997UL,    // 9P (v9fs)
};

class StatfsFolderProbe final : public AgentFolderProbe {
public:
    bool isLocal(int folder) const override {
        struct statfs facts {};
        if (fstatfs(folder, &facts) != 0)
            throw LocalError("This folder could not be checked (system code " +
                             std::to_string(errno) + ").");
        // The magic numbers are 32-bit; some file systems report them sign-extended.
        const auto type = static_cast<unsigned long>(facts.f_type) & 0xFFFFFFFFUL;
        for (const unsigned long remote : remoteFileSystems)
            if (type == remote)
                return false;
        return true;
    }
};

} // namespace

const AgentFolderProbe& AgentFolderProbe::real() {
    static const StatfsFolderProbe probe;
    return probe;
}

} // namespace pelorin
