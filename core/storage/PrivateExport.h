#pragma once

#include "core/base/Bytes.h"
#include "core/storage/FileSystem.h"

#include <string_view>

namespace pelorin {

// Writes a finished export (a backup, a client configuration, a checked PDF or report) to a new
// local file that the user chose: the file is always newly created, with mode 0600, and anything
// already at the path, a symbolic link included, is never opened, so nothing is overwritten.
namespace PrivateExport {

// Writes the bytes to the file named by a "file:" URL, then synchronises and closes it. Fails with
// AgentFailure: "local_file_required" for any other URL, "export_not_created" when the file
// cannot be created exclusively (the path is untouched), "export_incomplete" when writing,
// synchronising or closing fails (a partial file may remain).
void write(ByteView bytes, std::string_view destinationUrl,
           FileSystem& fileSystem = FileSystem::real());

} // namespace PrivateExport

} // namespace pelorin
