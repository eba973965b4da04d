/*
 * Runs project and rule operations as tasks on one serial worker, handing the caller a future for
 * each. Projects go to the repository and rules to the rule library, both in the same folder under
 * the same key. The tasks share savedRevisions_, the last revision saved or opened per project,
 * which needs no lock because only the worker touches it. Tasks capture their arguments by value,
 * since they may run after the caller has returned.
 */
#include "core/storage/ProjectStore.h"

namespace pelorin {

// The key is copied into repository_ and only then moved into rules_, and the folder is read back
// from repository_ because the parameter has been moved from. Both rely on repository_ being
// declared before rules_.
ProjectStore::ProjectStore(std::filesystem::path directory, ProjectRepository::KeyProvider key,
                           FileSystem& fileSystem, const Clock& clock)
    : repository_(std::move(directory), key, fileSystem, clock),
      rules_(RepairRuleFile(repository_.directory(), std::move(key), fileSystem)), clock_(clock) {}

std::filesystem::path ProjectStore::defaultDirectory(const UserFolders::Sources& sources) {
    return UserFolders::baseFolder("XDG_DATA_HOME", std::filesystem::path(".local") / "share",
                                   noHomeSentence, sources) /
           "Pelorin" / "Projects";
}

void ProjectStore::saveNow(const LocalProject& project) {
    const auto saved = savedRevisions_.find(project.id);
    // Only a lower revision is stale: after revision 7, a late 6 is dropped, while 7 is written
    // again.
    if (saved != savedRevisions_.end() && project.revision < saved->second)
        return;
    repository_.save(project);
    // Recorded only once the write has succeeded, so a failed save does not make a retry look
    // stale.
    savedRevisions_[project.id] = project.revision;
}

LocalProject ProjectStore::openNow(const Uuid& id) {
    LocalProject project = repository_.open(id);
    savedRevisions_[id] = project.revision;
    return project;
}

std::future<void> ProjectStore::save(LocalProject project) {
    return executor_.submit([this, project = std::move(project)] { saveNow(project); });
}

std::future<std::optional<LocalProject>> ProjectStore::recoverLatest() {
    return executor_.submit([this] {
        std::optional<LocalProject> project = repository_.recoverLatest();
        // This path bypasses openNow, so it sets the baseline for later saves itself.
        if (project)
            savedRevisions_[project->id] = project->revision;
        return project;
    });
}

std::future<SavedProjectListing> ProjectStore::list() {
    return executor_.submit([this] { return repository_.list(); });
}

std::future<LocalProject> ProjectStore::open(Uuid id) {
    return executor_.submit([this, id] { return openNow(id); });
}

std::future<void> ProjectStore::setArchived(Uuid id, bool archived) {
    // Opening, changing and saving in one task keeps any other queued save from landing in between
    // and being overwritten.
    return executor_.submit([this, id, archived] {
        LocalProject project = openNow(id);
        project.setArchived(archived, clock_);
        saveNow(project);
    });
}

std::future<void> ProjectStore::rename(Uuid id, std::string name) {
    return executor_.submit([this, id, name = std::move(name)] {
        LocalProject project = openNow(id);
        project.rename(name, clock_);
        saveNow(project);
    });
}

std::future<void> ProjectStore::remove(std::string fileName) {
    return executor_.submit([this, fileName = std::move(fileName)] {
        repository_.remove(fileName);
        // Forgetting the revision lets a project with this identity be saved again later, even at
        // a lower revision.
        if (const auto id = Uuid::parse(std::filesystem::path(fileName).stem().string())) {
            savedRevisions_.erase(*id);
        }
    });
}

std::future<std::vector<LocalRepairRule>> ProjectStore::rules() {
    return executor_.submit([this] { return rules_.rules(); });
}

std::future<void> ProjectStore::saveRule(LocalRepairRule rule) {
    return executor_.submit([this, rule = std::move(rule)] {
        rule.checkName();
        rules_.save(rule);
    });
}

std::future<void> ProjectStore::addRules(std::vector<LocalRepairRule> rules) {
    return executor_.submit([this, rules = std::move(rules)] {
        // Every name is checked before the library is touched, so one bad name means none are
        // added.
        for (const LocalRepairRule& rule : rules)
            rule.checkName();
        rules_.add(rules);
    });
}

std::future<void> ProjectStore::removeRule(Uuid id) {
    return executor_.submit([this, id] { rules_.remove(id); });
}

} // namespace pelorin
