#pragma once

#include "core/base/Bytes.h"
#include "core/base/Date.h"
#include "core/storage/BackupFormat.h"
#include "core/storage/FileSystem.h"
#include "core/storage/ProjectArchive.h"

#include <string_view>

namespace pelorin {

// A portable backup: one project sealed under a passphrase the user types, so that it can be
// restored on any computer (the layout is BackupFormat's). The passphrase is never stored.
namespace PortableProject {

inline constexpr std::string_view header = BackupFormat::header;
inline constexpr std::size_t maximumFileSize = BackupFormat::maximumFileSize;

// The backup file of the project, without its checked output and without a set-aside output.
// Fails as BackupFormat::seal does.
Bytes seal(const LocalProject& project, std::string_view passphrase,
           const Clock& clock = SystemClock::shared());

// Seals the project as `seal` does and writes the backup file in pieces as a private export to
// the file named by a "file:" URL, so no copy of the sealed file is made. Fails as `seal` does
// (before any file is created) and as PrivateExport::writeFrom does.
void write(const LocalProject& project, std::string_view passphrase,
           std::string_view destinationUrl, FileSystem& fileSystem = FileSystem::real(),
           const Clock& clock = SystemClock::shared());

// The archive in a backup file. Fails as BackupFormat::open does, with JsonError when the
// decrypted text is not an archive (it is parsed with a depth limit), and with LocalError "The
// backup version or document evidence is inconsistent." when a version, the size or identity of
// the original PDF, or the evidence of a checked output does not hold.
ProjectArchive open(ByteView file, std::string_view passphrase);

} // namespace PortableProject

} // namespace pelorin
