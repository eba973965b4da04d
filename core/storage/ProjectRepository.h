#pragma once

#include "core/base/Date.h"
#include "core/base/Uuid.h"
#include "core/storage/FileSystem.h"
#include "core/storage/SavedProjectListing.h"
#include "core/storage/SymmetricKey.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace pelorin {

struct LocalProject;

// The library of saved projects: one folder with one encrypted file per project, named by the
// project's identity. It saves, opens, lists, reopens the newest usable project after an
// interrupted run and removes project files, and keeps copies of a file before its migration is
// completed. It holds nothing between calls; its one caller serialises them.
class ProjectRepository {
public:
    // Gives the project key, or fails; asked afresh by every operation that needs it.
    using KeyProvider = std::function<SymmetricKey()>;

    static constexpr std::string_view fileExtension = "pelorin";
    static constexpr std::string_view beforeMigrationExtension = "pelorin-before-migration";
    static constexpr std::size_t listingLimit = 1000;

    ProjectRepository(std::filesystem::path directory, KeyProvider key,
                      FileSystem& fileSystem = FileSystem::real(),
                      const Clock& clock = SystemClock::shared());

    const std::filesystem::path& directory() const { return directory_; }
    // The project file of an identity: its upper-case UUID text and the extension.
    std::filesystem::path fileOf(const Uuid& id) const;

    // Creates the folder (0700) when missing and writes the project's file.
    void save(const LocalProject& project) const;

    // Reads the project's file. A migrated project still needing its inspection has its file
    // copied first (see keepBeforeMigration). Fails with `identityMismatch` when the file holds
    // another project.
    LocalProject open(const Uuid& id) const;

    // Every project file, readable or not: stale temporary files are deleted first, the key is
    // asked once (not at all for an empty library), and only the description of each file is
    // decrypted. Fails with LocalError above `listingLimit` files.
    SavedProjectListing list() const;

    // The newest project that opens and is not archived; nothing when there is none. When none
    // opens, the first failure met is reported.
    std::optional<LocalProject> recoverLatest() const;

    // Deletes a project file named `fileName` and its before-migration copies. Refuses (with
    // LocalError) a name with a folder part, a hidden name or another extension.
    void remove(const std::string& fileName) const;

private:
    std::vector<FolderEntry> projectFiles() const;
    void removeQuietly(const std::function<bool(const std::string&)>& matches) const;
    void keepBeforeMigration(const std::filesystem::path& file) const;
    bool keepAs(const std::filesystem::path& file, const std::filesystem::path& copy) const;

    std::filesystem::path directory_;
    KeyProvider key_;
    FileSystem& fileSystem_;
    const Clock& clock_;
};

} // namespace pelorin
