#pragma once

#include "core/base/Date.h"
#include "core/base/UserFolders.h"
#include "core/base/Uuid.h"
#include "core/model/LocalRepairRule.h"
#include "core/project/LocalProject.h"
#include "core/storage/FileSystem.h"
#include "core/storage/ProjectRepository.h"
#include "core/storage/RepairRuleLibrary.h"
#include "core/storage/SavedProjectListing.h"
#include "core/storage/SerialExecutor.h"

#include <cstdint>
#include <filesystem>
#include <future>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace pelorin {

// The application's one owner of the projects folder and of the project key: every save, open,
// listing and reopening of a project goes through it. Operations run one at a time, in the order
// they were asked for, on the store's own worker thread; each returns a future. A save that
// carries a lower revision than the last one saved or opened for the same project in this run is
// stale and is dropped without failing.
class ProjectStore {
public:
    // The folder and the key provider (for the application: ProjectKeyProvider on the keyring)
    // come from the caller, so tests use their own.
    ProjectStore(std::filesystem::path directory, ProjectRepository::KeyProvider key,
                 FileSystem& fileSystem = FileSystem::real(),
                 const Clock& clock = SystemClock::shared());

    // The projects folder of this user: $XDG_DATA_HOME/Pelorin/Projects, or
    // ~/.local/share/Pelorin/Projects when XDG_DATA_HOME is unset or not absolute. Fails with
    // LocalError `noHomeSentence` when the home folder is needed but cannot be found
    // (UserFolders::baseFolder).
    static std::filesystem::path
    defaultDirectory(const UserFolders::Sources& sources = UserFolders::system());
    static constexpr const char* noHomeSentence =
        "Pelorin cannot find your home folder, so it has nowhere to keep projects. Set HOME to "
        "your home folder and open Pelorin again.";

    const std::filesystem::path& directory() const { return repository_.directory(); }

    std::future<void> save(LocalProject project);
    std::future<std::optional<LocalProject>> recoverLatest();
    std::future<SavedProjectListing> list();
    std::future<LocalProject> open(Uuid id);
    // Opens the project, archives it or brings it back (one more revision) and saves it.
    std::future<void> setArchived(Uuid id, bool archived);
    // Opens the project, renames it (LocalProject::rename: one more revision) and saves it, in
    // one turn of the worker.
    std::future<void> rename(Uuid id, std::string name);
    std::future<void> remove(std::string fileName);

    // The encrypted library of reusable repair rules, kept beside the projects. A rule whose name
    // it could not run with (empty, or over 120 characters) is refused when saved or added.
    std::future<std::vector<LocalRepairRule>> rules();
    std::future<void> saveRule(LocalRepairRule rule);
    std::future<void> addRules(std::vector<LocalRepairRule> rules);
    std::future<void> removeRule(Uuid id);

private:
    // These run on the worker only.
    void saveNow(const LocalProject& project);
    LocalProject openNow(const Uuid& id);

    ProjectRepository repository_;
    RepairRuleLibrary<LocalRepairRule> rules_;
    const Clock& clock_;
    std::map<Uuid, std::uint64_t> savedRevisions_;
    SerialExecutor executor_; // last: stops before the state its work uses
};

} // namespace pelorin
