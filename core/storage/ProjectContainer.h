#pragma once

#include "core/base/Date.h"
#include "core/storage/ContainerFormat.h"
#include "core/storage/FileSystem.h"
#include "core/storage/ProjectSummary.h"
#include "core/storage/SymmetricKey.h"

#include <filesystem>

namespace pelorin {

struct LocalProject;

// One project in its encrypted file (the layout is ContainerFormat's): the project description as
// JSON without its two PDFs, the original PDF and the checked output, each sealed on its own.
// Every full read ends with the identity checks: the stored original must hash to the identity
// its inspection records, and a stored checked output to the output identity of its evidence.
namespace ProjectContainer {

inline constexpr std::uint64_t maximumFileSize = ContainerFormat::maximumFileSize;

// Writes the project as a version-2 file, replacing any file at the destination atomically. Fails
// as ContainerFormat::write does; a failure leaves the destination as it was.
void write(const LocalProject& project, const SymmetricKey& key,
           const std::filesystem::path& destination, FileSystem& fileSystem);

// Reads a version-2 or version-1 file, migrates an older description and verifies the PDF
// identities. The file identity handed to migration is the file name without its extension.
// Fails with ContainerFormat's failures, ProjectMigration's, and ProjectFailure `notAProject` for
// a current description that does not decode or `inconsistent` when an identity check fails.
LocalProject read(const std::filesystem::path& file, const SymmetricKey& key,
                  FileSystem& fileSystem, const Clock& clock = SystemClock::shared());

// The listing facts of a project file. Of a version-2 file only the description is decrypted
// (`notAProject` when it does not hold them); a version-1 file is read whole.
ProjectSummary summary(const std::filesystem::path& file, const SymmetricKey& key,
                       FileSystem& fileSystem);

} // namespace ProjectContainer

} // namespace pelorin
