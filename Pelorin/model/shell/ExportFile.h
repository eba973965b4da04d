#pragma once

#include "core/base/Bytes.h"

#include <filesystem>

namespace pelorin {

class FileSystem;

// Writes an export in one piece: the bytes go to a temporary file beside the destination, which
// then replaces the destination in one step, so the destination never holds a partly written
// file. A symbolic link at the destination is followed and its target replaced. Fails with
// LocalError `exportFailedSentence`; the file system is left as it was.
void writeExportFile(const std::filesystem::path& destination, ByteView bytes);
// The same through `files`, where a symbolic link at the destination is itself replaced, never
// written through (the team template file and the folder inventory).
void replaceExportFile(FileSystem& files, const std::filesystem::path& destination, ByteView bytes);

inline constexpr const char* exportFailedSentence =
    "The file could not be saved there. Check that the folder still exists, that you may write "
    "to it and that it has room, then try again.";

} // namespace pelorin
