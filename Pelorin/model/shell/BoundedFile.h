#pragma once

#include "core/base/Bytes.h"
#include "core/storage/FileSystem.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace pelorin {

// Reads a file the user chose, whatever it turns out to be. A symbolic link the user chose is
// followed; the file itself is opened without waiting (a FIFO never blocks), its type and size are
// checked on the open descriptor and no more than that size is read (FileSystem::openRegular).
// Fails with LocalError `refusal` when it is not a regular file of at most `maximumBytes`, and
// with LocalError `unreadableSentence` when it cannot be found, opened or read.
Bytes readBoundedFile(FileSystem& fileSystem, const std::filesystem::path& path,
                      std::uint64_t maximumBytes, const std::string& refusal);

// Reads the file open at `descriptor` from its start, as `readBoundedFile` reads a path: its type
// and size are checked on the descriptor. Fails with LocalError `refusal` or `unreadableSentence`
// as that does.
Bytes readBoundedDescriptor(int descriptor, std::uint64_t maximumBytes, const std::string& refusal);

inline constexpr const char* unreadableSentence =
    "The chosen file could not be read. Check that it still exists and that you may open it.";

} // namespace pelorin
