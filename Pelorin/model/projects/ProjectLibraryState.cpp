/*
 * Keeps the last listing of the library and runs changes to it one action at a time. An action
 * goes through perform(), which sets working_, obtains a future from either onStore() or
 * throughModel(), and on success calls reload() before clearing working_. Changes to the project
 * open in the editor go through the model, those to other projects through the store on the
 * executor. Results come back to this object, which then updates its lists, selection and error
 * and signals the change.
 */
#include "Pelorin/model/projects/ProjectLibraryState.h"

#include "Pelorin/model/shell/FailureSentence.h"
#include "core/base/LocalizedSearch.h"
#include "core/storage/ProjectRepository.h"
#include "core/storage/ProjectStore.h"

#include <QPromise>

#include <algorithm>
#include <exception>

namespace pelorin {

namespace {

constexpr const char* libraryUnexplained = "The project library could not be changed.";

} // namespace

ProjectLibraryState::ProjectLibraryState(DocumentModel& editor, ProjectStore& store,
                                         Executor& executor, std::string locale, QObject* parent)
    : QObject(parent), editor_(editor), store_(store), executor_(executor),
      locale_(std::move(locale)) {
    // blocked() and isOpen() depend on these parts of the model, so the buttons they gate must be
    // refreshed when one changes.
    for (auto signal : {&DocumentModel::projectChanged, &DocumentModel::busyChanged,
                        &DocumentModel::agentControlEnabledChanged})
        connect(&editor_, signal, this, &ProjectLibraryState::changed);
}

void ProjectLibraryState::setSearch(std::string search) {
    if (search == search_)
        return;
    search_ = std::move(search);
    // canOpen() looks only at the raw selection, so an id left over from the earlier search could
    // still be opened while its row is hidden.
    selected_.reset();
    emit changed();
}

void ProjectLibraryState::setShowArchived(bool archived) {
    if (archived == showArchived_)
        return;
    showArchived_ = archived;
    selected_.reset();
    emit changed();
}

void ProjectLibraryState::setSelected(std::optional<Uuid> id) {
    if (id == selected_)
        return;
    selected_ = id;
    emit changed();
}

std::vector<SavedProject> ProjectLibraryState::visible() const {
    std::vector<SavedProject> shown;
    for (const SavedProject& project : projects_) {
        // The view is matched before the search, and an empty search accepts each project of that
        // view.
        if (project.archived == showArchived_ &&
            (search_.empty() ||
             localizedCaseInsensitiveContains(project.name, search_, locale_.c_str())))
            shown.push_back(project);
    }
    return shown;
}

std::size_t ProjectLibraryState::activeCount() const {
    return static_cast<std::size_t>(std::ranges::count(projects_, false, &SavedProject::archived));
}

std::size_t ProjectLibraryState::archivedCount() const {
    // Counts over the same vector, so the subtraction cannot go below zero: five projects with
    // three active leave two archived.
    return projects_.size() - activeCount();
}

// Looks through visible() rather than projects_, so a selected id that the current view or search
// hides gives nothing, and rename, archive and delete are then off.
std::optional<SavedProject> ProjectLibraryState::selectedProject() const {
    if (!selected_)
        return std::nullopt;
    for (const SavedProject& project : visible()) {
        if (project.id == *selected_)
            return project;
    }
    return std::nullopt;
}

bool ProjectLibraryState::isOpenProject(const Uuid& id) const {
    return editor_.project() && editor_.project()->id == id;
}

bool ProjectLibraryState::isOpen() const {
    return selected_ && isOpenProject(*selected_);
}

bool ProjectLibraryState::blocked() const {
    return editor_.busy() || editor_.agentControlEnabled() || working_;
}

std::string ProjectLibraryState::removalMessage(const UnavailableProject& file) {
    std::string reason = file.reason();
    if (reason.empty())
        reason = cannotOpen;
    return reason + " Removing it deletes the file from this computer permanently.";
}

std::string ProjectLibraryState::fileName(const Uuid& id) {
    return id.text() + "." + std::string(ProjectRepository::fileExtension);
}

QFuture<void> ProjectLibraryState::reload() {
    // The job captures the store and not this object, which may be gone before the job runs. The
    // store itself must outlive the job.
    ProjectStore& store = store_;
    return awaitOutcome(
        detached(executor_, [&store] { return store.list().get(); }), this,
        [this](SavedProjectListing listing) {
            projects_ = std::move(listing.projects);
            unavailable_ = std::move(listing.unavailable);
            error_.reset();
            loading_ = false;
            emit changed();
        },
        [this](const std::exception_ptr& failure) {
            // The lists are left as they were, so the last good listing stays on show beside the
            // error.
            error_ = failureSentence(failure, libraryUnexplained);
            loading_ = false;
            emit changed();
        });
}

QFuture<void> ProjectLibraryState::onStore(std::function<void(ProjectStore&)> call) {
    ProjectStore& store = store_;
    return detached(executor_, [&store, call = std::move(call)] { call(store); });
}

// Runs the call at once on the caller's thread and turns its result into a future that is already
// finished or failed. perform() can then treat model calls and store calls alike.
QFuture<void> ProjectLibraryState::throughModel(const std::function<void()>& call) {
    try {
        call();
    } catch (...) {
        return failedFuture(std::current_exception());
    }
    QPromise<void> done;
    done.start();
    done.finish();
    return done.future();
}

void ProjectLibraryState::perform(const std::function<QFuture<void>()>& work) {
    // Set and signalled before work() is called, because a model action does its whole job inside
    // that call and blocked() must already be true.
    working_ = true;
    emit changed();
    await(
        work(), this,
        [this] {
            selected_.reset();
            // The listing reports its own failure; the action has ended either way.
            reload().then(this, [this](const QFuture<void>&) {
                // The continuation takes the future itself rather than its value, so it also runs
                // when the listing failed; otherwise working_ would stay set and block the sheet.
                working_ = false;
                emit changed();
            });
        },
        [this](const std::exception_ptr& failure) {
            error_ = failureSentence(failure, libraryUnexplained);
            working_ = false;
            emit changed();
        });
}

// The open project is recognised when perform() calls the work, which is at once. The model branch
// may hold the name by reference because throughModel() uses it before returning; the store branch
// runs later on the executor and needs its own copies.
void ProjectLibraryState::rename(const SavedProject& project, const std::string& name) {
    perform([this, id = project.id, name] {
        if (isOpenProject(id))
            return throughModel([this, &name] { editor_.renameOpenProject(name); });
        return onStore([id, name](ProjectStore& store) { store.rename(id, name).get(); });
    });
}

void ProjectLibraryState::setArchived(const SavedProject& project, bool archived) {
    perform([this, id = project.id, archived] {
        if (isOpenProject(id))
            return throughModel([this, archived] { editor_.setOpenProjectArchived(archived); });
        return onStore(
            [id, archived](ProjectStore& store) { store.setArchived(id, archived).get(); });
    });
}

// No branch for the open project is needed: canDelete() is false for it. Deleting goes by file
// name, the same route that removes unreadable files.
void ProjectLibraryState::deleteProject(const SavedProject& project) {
    remove(fileName(project.id));
}

void ProjectLibraryState::remove(const std::string& fileName) {
    perform([this, fileName] {
        return onStore([fileName](ProjectStore& store) { store.remove(fileName).get(); });
    });
}

void ProjectLibraryState::open(const Uuid& id) {
    editor_.openProject(id);
}

// canOpen() includes the test that something is selected, which makes the dereference valid.
void ProjectLibraryState::openSelected() {
    if (canOpen())
        open(*selected_);
}

} // namespace pelorin
