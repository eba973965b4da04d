#pragma once

#include "Pelorin/model/document/DocumentModel.h"
#include "Pelorin/model/shell/Executor.h"
#include "core/base/Uuid.h"
#include "core/storage/SavedProjectListing.h"

#include <QFuture>
#include <QObject>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pelorin {

class ProjectStore;

// The saved projects sheet without its widgets: every project of the encrypted library in an
// active and an archived view, filtered by a search, with open, rename, archive or restore, and
// delete; and the project files that cannot be read, with removal where that is safe. It owns
// only view state. Changes to stored projects go to the store (its calls are awaited on the
// executor and come back to this object's thread); changes to the open project go through the
// document model.
class ProjectLibraryState final : public QObject {
    Q_OBJECT

public:
    static constexpr const char* title = "Projects on this computer";
    static constexpr const char* searchPlaceholder = "Find a saved project";
    static constexpr const char* loadingLine = "Reading encrypted projects…";
    static constexpr const char* emptyActiveTitle = "No saved projects";
    static constexpr const char* emptyActiveDescription =
        "Open a PDF to start. Your work is saved locally as you edit.";
    static constexpr const char* emptyArchivedTitle = "No archived projects";
    static constexpr const char* emptyArchivedDescription =
        "Archived projects stay encrypted on this computer and can be restored here.";
    static constexpr const char* deleteHelpOpen = "Open another project before deleting this one.";
    static constexpr const char* deleteHelp = "Permanently delete this project from this computer.";
    static constexpr const char* renameNote =
        "Renaming does not change the PDF, so its validation and review evidence stay valid.";
    static constexpr const char* deleteTitle = "Delete this project permanently?";
    static constexpr const char* deleteMessage =
        "Its original, repairs, history and review evidence are removed from this computer and "
        "cannot be recovered. PDFs you exported are not affected.";
    static constexpr const char* removeTitle = "Remove this unreadable file?";
    static constexpr const char* cannotOpen = "This project cannot be opened.";
    static constexpr int widthPoints = 720;

    // `locale` is the ICU name of the locale the search compares in.
    ProjectLibraryState(DocumentModel& editor, ProjectStore& store, Executor& executor,
                        std::string locale, QObject* parent = nullptr);

    const std::vector<SavedProject>& projects() const { return projects_; }
    const std::vector<UnavailableProject>& unavailable() const { return unavailable_; }
    const std::string& search() const { return search_; }
    bool loading() const { return loading_; }
    const std::optional<std::string>& error() const { return error_; }
    const std::optional<Uuid>& selected() const { return selected_; }
    bool showArchived() const { return showArchived_; }
    bool working() const { return working_; }

    // Changing the search or the view clears the selection.
    void setSearch(std::string search);
    void setShowArchived(bool archived);
    void setSelected(std::optional<Uuid> id);

    // The projects of the current view whose name contains the search (as typed), in listing
    // order.
    std::vector<SavedProject> visible() const;
    // The segment counts, which ignore the search.
    std::size_t activeCount() const;
    std::size_t archivedCount() const;
    std::optional<SavedProject> selectedProject() const;
    // The selection is the open project.
    bool isOpen() const;
    // The model is busy, an agent has control, or an action of this sheet runs.
    bool blocked() const;

    bool canRename() const { return selectedProject() && !blocked(); }
    bool canArchive() const { return canRename(); }
    bool canDelete() const { return canRename() && !isOpen(); }
    // Open tests the raw selection, which may be hidden by the search.
    bool canOpen() const { return selected_ && !blocked(); }
    const char* deleteHelpText() const { return isOpen() ? deleteHelpOpen : deleteHelp; }
    const char* archiveTitle() const { return showArchived_ ? "Restore to active" : "Archive"; }
    // The sheet's height: room for the unreadable files when there are any.
    int heightPoints() const { return unavailable_.empty() ? 520 : 680; }
    // Why an unreadable file cannot be opened, then what removing it does.
    static std::string removalMessage(const UnavailableProject& file);
    // The library file of a project.
    static std::string fileName(const Uuid& id);

    // Lists the library; the first listing ends `loading`. A failure shows its sentence and keeps
    // the lists.
    QFuture<void> reload();
    // Each runs as one action: while it runs every action is blocked; success clears the
    // selection and lists again, a failure shows its sentence and keeps lists and selection.
    void rename(const SavedProject& project, const std::string& name);
    void setArchived(const SavedProject& project, bool archived);
    void deleteProject(const SavedProject& project);
    void remove(const std::string& fileName);
    // Asks the model to open the project; it closes the sheet once the project is open.
    void open(const Uuid& id);
    void openSelected();

signals:
    // Anything shown may have changed.
    void changed();

private:
    // Runs `work` (which reports its outcome in its future) as one action.
    void perform(const std::function<QFuture<void>()>& work);
    // Runs a blocking store call on the executor.
    QFuture<void> onStore(std::function<void(ProjectStore&)> call);
    // An action on the open project, through the model.
    static QFuture<void> throughModel(const std::function<void()>& call);
    bool isOpenProject(const Uuid& id) const;

    DocumentModel& editor_;
    ProjectStore& store_;
    Executor& executor_;
    std::string locale_;
    std::vector<SavedProject> projects_;
    std::vector<UnavailableProject> unavailable_;
    std::string search_;
    bool loading_ = true;
    std::optional<std::string> error_;
    std::optional<Uuid> selected_;
    bool showArchived_ = false;
    bool working_ = false;
};

} // namespace pelorin
