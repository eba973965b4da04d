#pragma once

namespace pelorin {

// Tells whether an open folder lies on a file system of this computer. Network and user-space
// file systems (NFS, SMB/CIFS, FUSE and the like) are not local: what an agent reads or writes
// there leaves the computer or passes through another program.
class AgentFolderProbe {
public:
    virtual ~AgentFolderProbe() = default;
    // `folder` is an open descriptor of the folder. Throws LocalError when the file system cannot
    // be asked.
    virtual bool isLocal(int folder) const = 0;

    // statfs(2) on the descriptor.
    static const AgentFolderProbe& real();
};

} // namespace pelorin
