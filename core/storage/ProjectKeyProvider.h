#pragma once

#include "core/storage/FileSystem.h"
#include "core/storage/SecureStore.h"
#include "core/storage/SymmetricKey.h"

#include <filesystem>
#include <optional>

namespace pelorin {

// Obtains the per-computer project key, the 32 raw bytes kept in the keyring under the account
// "project-master-key", asking the keyring afresh on every call. The key comes into being once:
// at the first call while the projects folder is missing or empty. Creation happens under an
// inter-process lock on a file beside the projects folder (never inside it), and the keyring is
// read again under that lock, so two processes starting at once never make two keys.
class ProjectKeyProvider {
public:
    ProjectKeyProvider(SecureStore store, std::filesystem::path directory,
                       FileSystem& fileSystem = FileSystem::real());

    // The key. Fails with ProjectFailure `keychainUnavailable` when the keyring cannot be read,
    // `keyMissing` when there is no key but the folder holds anything (a new key would not open
    // those files), and `wrongKeyOrDamaged` when the stored key is not 32 bytes long; with
    // LocalError when the folder cannot be read; a failure to store a new key is passed on.
    SymmetricKey operator()() const;

    // The lock file: beside the projects folder, named after it.
    std::filesystem::path lockFile() const;

private:
    std::optional<SymmetricKey> storedKey() const;
    SymmetricKey createKey() const;

    SecureStore store_;
    std::filesystem::path directory_;
    FileSystem& fileSystem_;
};

} // namespace pelorin
