#pragma once

#include "core/base/Bytes.h"
#include "core/base/Date.h"
#include "core/base/Uuid.h"

#include <optional>

namespace pelorin {

struct LocalProject;

// Turns the decrypted description of an older project file into a current project. The older
// description is read as loosely typed JSON, part by part, so one unreadable part does not lose
// the whole project: a part that does not decode is left out and named in a note. The inspection
// is not trusted across formats: a placeholder takes its place and the project is marked as
// needing a fresh inspection.
namespace ProjectMigration {

// Migrates `description` (JSON, parsed with a depth limit). `fileID` is the identity read from the
// file name; `original` the original PDF from the file's own section (absent for a legacy file,
// whose description holds it as base64).
//
// Fails with ProjectFailure: `notAProject` when the text is not a JSON object, and also when it
// declares "schemaVersion" 2 (a current description that the strict decoder refused is damaged,
// and migrating it would silently drop its evidence and history); `newerVersion` for a version
// above 2; `unreadableContent` when no usable original PDF is found; `identityMismatch` when no
// identity is known. A placeholder inspection that does not decode fails with its JsonError.
LocalProject migrate(ByteView description, std::optional<Uuid> fileID,
                     std::optional<SharedBytes> original,
                     const Clock& clock = SystemClock::shared());

} // namespace ProjectMigration

} // namespace pelorin
