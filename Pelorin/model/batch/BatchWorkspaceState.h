#pragma once

// Qt first: the meta-object compiler cannot read <compare> before Qt's own headers.
#include <QObject>

#include "Pelorin/model/batch/BatchItem.h"
#include "Pelorin/model/batch/BatchRunner.h"
#include "Pelorin/model/batch/RuleLibrary.h"
#include "Pelorin/model/document/DocumentModel.h"
#include "Pelorin/model/shell/Executor.h"
#include "Pelorin/model/shell/FilePanels.h"
#include "Pelorin/model/shell/QueuedCalls.h"
#include "core/batch/TeamTemplateFile.h"
#include "core/bridge/CancellationFlag.h"
#include "core/model/LocalRepairRule.h"
#include "core/storage/FileSystem.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pelorin {

// The local batch sheet without its widgets: the queue of up to 50 PDFs, the rule in the form,
// the saved rules with their load, save and delete, the exchange of team template files, the run
// with its cancel, and opening a finished file's project. It owns only view state. The rule
// library, the template files and the run are reached off the GUI thread (on the executor); their
// outcomes come back to this object's thread. While a run lasts it holds the document model busy.
class BatchWorkspaceState final : public QObject {
    Q_OBJECT

public:
    // Runs a batch over the queue with a copy of the rule, blocking, on the executor; every write
    // goes to the sink in order (BatchRunner::run).
    using BatchRun =
        std::function<void(std::vector<BatchItem> files, const LocalRepairRule& rule,
                           CancellationFlag& cancellation, const BatchRunner::Sink& sink)>;

    // The application's run: the batch runner over `services`.
    static BatchRun runner(BatchServices services);

    static constexpr const char* title = "Local batch remediation";
    static constexpr const char* introduction =
        "Apply the same explicit choices to several PDFs locally. Each file becomes a separate "
        "encrypted project with its own results. A batch never completes tagging or human "
        "review: open each project to finish it.";
    static constexpr const char* defaultName = "Check only";
    static constexpr const char* tooManyFiles = "Select at most 50 PDFs in one queue.";
    static constexpr std::size_t maximumFiles = 50;
    static constexpr const char* pdfuaNote = "This adds a standards declaration, not proof of "
                                             "compliance. Failed and unreviewed checks remain "
                                             "visible.";
    static constexpr const char* openHint = "Select a completed file to open its result.";
    static constexpr const char* keepsFootnote =
        "Completed projects remain saved if you cancel, and running again retries only unfinished "
        "files. No file is overwritten or uploaded. Color fixes and OCR text are drafts until you "
        "validate and review them.";
    static constexpr const char* pdfaFootnote =
        "Repairs can invalidate a PDF/A claim. Files that claim PDF/A are repaired too, then "
        "validated against the claimed profile, and each result states the outcome.";
    static constexpr const char* exportName = "Pelorin templates.json";
    static constexpr const char* importTitle = "Add imported templates?";
    static constexpr int widthPoints = 800;
    static constexpr int heightPoints = 760;

    // `close` closes the sheet. Work already handed to the executor keeps the library alive.
    BatchWorkspaceState(DocumentModel& editor, FilePanels& panels,
                        std::shared_ptr<RuleLibrary> library, FileSystem& files, Executor& executor,
                        BatchRun run, std::function<void()> close, QObject* parent = nullptr);
    // A run still going is cancelled, and the model's hold is released.
    ~BatchWorkspaceState() override;

    const std::vector<BatchItem>& files() const { return files_; }
    const LocalRepairRule& rule() const { return rule_; }
    const std::vector<LocalRepairRule>& rules() const { return rules_; }
    bool running() const { return running_; }
    const std::optional<std::string>& error() const { return error_; }
    const std::optional<Uuid>& selected() const { return selected_; }
    const std::optional<TeamTemplateFile::ImportPlan>& importPlan() const { return importPlan_; }

    // A new "Check only" rule with a new identity and no optional actions.
    static LocalRepairRule defaultRule();

    // The form. Names, language and pattern are stored as typed, unchecked; an empty pattern is
    // no pattern. The three optional actions are stored true or not at all, never false.
    void setName(std::string name);
    void setLanguage(std::string language);
    void setTitlePattern(const std::string& pattern);
    void setDisplayExistingTitle(bool on);
    void setIdentifyPDFUA(bool on);
    void setFixContrast(bool on);
    void setProposeTags(bool on);
    void setRecognizeScans(bool on);
    // The form's rule becomes a copy of the saved rule at `index`, or a new default rule.
    void loadRule(std::size_t index);
    void newRule();
    void setSelected(std::optional<Uuid> id);

    // The control rules.
    bool canEditTemplates() const { return !running_; }
    bool canDeleteRule() const;
    bool canExport() const { return !running_ && !rules_.empty(); }
    bool canChoose() const { return !running_; }
    bool canRun() const;
    bool canOpenSelected() const { return !running_ && selectedProject().has_value(); }
    bool canAddImported() const { return importPlan_ && !importPlan_->added.empty(); }
    bool canClose() const { return !running_; }

    // The project of the selected row, when it has one.
    std::optional<Uuid> selectedProject() const;
    // "3 files · 1 saved · 0 failed · up to 250 MB and 1,000 pages each".
    std::string summary() const;
    // The system symbol of a row's status.
    static const char* statusSymbol(const BatchItem& item);
    // The confirmation text of an import.
    static std::string importSummary(const TeamTemplateFile::ImportPlan& plan);
    // The refusal of a template file that is not a regular file of at most 256 KB.
    static std::string templateSizeRefusal();

    // Lists the saved rules; a failure shows its sentence and leaves the list empty.
    void loadRules();
    // Each ends by listing the saved rules again and clearing the error line; a failure shows
    // its sentence instead.
    void saveRule();
    void deleteRule();
    // The panels' actions; cancelling a panel changes nothing.
    void choose();
    void exportTemplates();
    void importTemplates();
    // Saves the waiting import's rules; the plan goes either way.
    void addImported();
    void dismissImport();
    // Starts a run over the unfinished files, unless the model is busy or under agent control.
    void run();
    void cancelQueue();
    // Opens the project of the item `id` (a row) or of the selection, then closes the sheet.
    void openResult(const Uuid& id);
    void openSelected();
    // Closes the sheet unless a run is under way.
    void close();

signals:
    // Anything shown may have changed.
    void changed();
    // An import waits for confirmation.
    void importReady();

private:
    // Runs a change of the library and lists it again off the GUI thread; `done` runs after a
    // success.
    void changeLibrary(std::function<void(RuleLibrary&)> change, std::function<void()> done = {});
    void apply(BatchRunWrite write);
    void fail(const std::exception_ptr& failure);
    void show(std::optional<std::string> error);

    DocumentModel& editor_;
    FilePanels& panels_;
    std::shared_ptr<RuleLibrary> library_;
    FileSystem& fileSystem_;
    Executor& executor_;
    BatchRun run_;
    std::function<void()> close_;
    std::vector<BatchItem> files_;
    LocalRepairRule rule_ = defaultRule();
    std::vector<LocalRepairRule> rules_;
    bool running_ = false;
    std::optional<std::string> error_;
    std::shared_ptr<CancellationFlag> cancellation_ = std::make_shared<CancellationFlag>();
    std::optional<Uuid> selected_;
    std::optional<TeamTemplateFile::ImportPlan> importPlan_;
    QueuedCalls calls_{this}; // last: closes before the state the run writes to
};

} // namespace pelorin
