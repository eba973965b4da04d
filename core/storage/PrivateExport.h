#pragma once

#include "core/base/Bytes.h"
#include "core/storage/FileSystem.h"

#include <functional>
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

// Hands a sink to `produce`, which gives it the export in pieces (a large export is never built
// whole), and writes them as `write` does. The file is created with the first piece, so a
// producer that fails before it leaves nothing behind; a failure of the producer itself is
// passed on as it comes, after which a partial file may remain.
using Producer = std::function<void(const std::function<void(ByteView)>& sink)>;
void writeFrom(std::string_view destinationUrl, const Producer& produce,
               FileSystem& fileSystem = FileSystem::real());

// The two failures of writing an export, for writers that create the file another way: it could
// not be created exclusively, or it could not be written, synchronised or closed completely.
[[noreturn]] void failNotCreated();
[[noreturn]] void failIncomplete();

} // namespace PrivateExport

} // namespace pelorin
