#pragma once

#include "core/base/Bytes.h"

#include <string>
#include <vector>

namespace pelorin {

class AgentFolderFiles;
struct ValidationEvidence;

// One file of an agent export: its name in the output folder and its content.
struct AgentExportFile {
    std::string name;
    SharedBytes bytes;
};

// The checked PDF and its evidence report that an agent exports into the output folder the user
// granted. Heavy work (encoding, writing, reading back, hashing): call it off the GUI thread.
namespace AgentExportFiles {

// The three files under one base name, in the order PDF, HTML, JSON: the checked output
// unchanged, the evidence report as an HTML page and as JSON, both without working time. Throws
// json::JsonError when the evidence cannot be written as JSON.
std::vector<AgentExportFile> make(const std::string& base, const SharedBytes& output,
                                  const ValidationEvidence& evidence);

// Creates each file new in `folder`, in order, reads it back and compares the SHA-256 of what was
// read with that of what was written. On any failure every file this call wrote is removed again
// (errors of the removal ignored) and the failure is passed on: AgentFailure "export_failed" for a
// difference, the writer's own failure otherwise. Returns the names written.
std::vector<std::string> write(AgentFolderFiles& files, int folder,
                               const std::vector<AgentExportFile>& exported);

} // namespace AgentExportFiles
} // namespace pelorin
