#include "core/storage/ProjectFailure.h"

namespace pelorin {

namespace {

std::string sentence(ProjectFailure::Kind kind, std::int64_t format) {
    using Kind = ProjectFailure::Kind;
    switch (kind) {
    case Kind::newerVersion:
        return "This project was saved by a newer version of Pelorin (format " +
               std::to_string(format) + "). Update the app to open it.";
    case Kind::keyMissing:
        return "The keyring key that encrypted this project is gone from this computer, so the "
               "file cannot be decrypted. Restore that keyring or a portable backup, or remove "
               "the file.";
    case Kind::keychainUnavailable:
        return "Your keyring could not be read. Unlock it and try again. Nothing has been "
               "changed.";
    case Kind::wrongKeyOrDamaged:
        return "This file does not open with this computer's project key. It was encrypted "
               "under a different key, for example by another build of the app, or the file is "
               "damaged. It cannot be recovered without that key.";
    case Kind::notAProject:
        return "This file is not a Pelorin project this version can read.";
    case Kind::unreadableContent:
        return "This project decrypted, but its original PDF is missing or unreadable, so it "
               "cannot be migrated.";
    case Kind::inconsistent:
        return "This project's saved PDF does not match its recorded file identity, so it is not "
               "opened as trustworthy.";
    case Kind::identityMismatch:
        return "This file's name does not match the project stored inside it.";
    case Kind::unsafeFile:
        return "This saved project cannot be opened safely. It is too large or is not a regular "
               "file.";
    }
    return "This file is not a Pelorin project this version can read.";
}

} // namespace

ProjectFailure::ProjectFailure(Kind kind, std::int64_t format)
    : std::runtime_error(sentence(kind, format)), kind_(kind),
      format_(kind == Kind::newerVersion ? format : 0) {}

} // namespace pelorin
