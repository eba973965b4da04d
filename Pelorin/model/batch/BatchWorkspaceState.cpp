/*
 * Holds the queue of PDFs, the rule being edited and the saved rules on this object's own thread,
 * and hands blocking work to the executor. Library changes and template files go through detached
 * and await, whose success handler updates the fields and whose failure handler sets the error
 * line. A run works on copies of the queue and the rule; its writes come back through a queued
 * poster into apply, which also marks the run as over. Each successful beginSheetRun is owed one
 * endSheetRun, made by apply or, if the object goes first, by the destructor.
 */
#include "Pelorin/model/batch/BatchWorkspaceState.h"

#include "Pelorin/model/shell/BoundedFile.h"
#include "Pelorin/model/shell/ExportFile.h"
#include "Pelorin/model/shell/FailureSentence.h"
#include "core/base/Text.h"
#include "core/model/DocumentLimits.h"

#include <QPointer>

#include <algorithm>
#include <exception>
#include <filesystem>

namespace pelorin {

namespace {

constexpr const char* batchUnexplained = "The batch templates could not be changed.";

// QUrl::toLocalFile gives an empty string for a URL that is not a local file, which would become
// an empty path here; the export and import handlers test isLocalFile before they call this.
std::filesystem::path batchLocalPath(const QUrl& url) {
    return url.toLocalFile().toStdString();
}

} // namespace

BatchWorkspaceState::BatchWorkspaceState(DocumentModel& editor, FilePanels& panels,
                                         std::shared_ptr<RuleLibrary> library, FileSystem& files,
                                         Executor& executor, BatchRun run,
                                         std::function<void()> close, QObject* parent)
    : QObject(parent), editor_(editor), panels_(panels), library_(std::move(library)),
      fileSystem_(files), executor_(executor), run_(std::move(run)), close_(std::move(close)) {
    // canRun reads both of these from the model, so a change in either is passed on as changed;
    // otherwise a view would go on showing an outdated run control.
    for (auto signal : {&DocumentModel::busyChanged, &DocumentModel::agentControlEnabledChanged})
        connect(&editor_, signal, this, &BatchWorkspaceState::changed);
}

BatchWorkspaceState::~BatchWorkspaceState() {
    // When no run is under way, apply has already released the model or it was never held, so a
    // release here would have no matching beginSheetRun.
    if (!running_)
        return;
    // The sheet goes while its run works (the application quits): the run stops at its next
    // step, keeping what it saved, and the model is free again.
    cancellation_->cancel();
    // The finished write can no longer reach apply, which would normally do this.
    editor_.endSheetRun();
}

BatchWorkspaceState::BatchRun BatchWorkspaceState::runner(BatchServices services) {
    // The BatchRunner lives inside the returned function, so a copy held by the executor stays
    // usable after the sheet has gone. The lambda is not mutable, so the runner is const when run
    // is called on it.
    return [runner = BatchRunner(std::move(services))](
               std::vector<BatchItem> files, const LocalRepairRule& rule,
               CancellationFlag& cancellation, const BatchRunner::Sink& sink) {
        runner.run(std::move(files), rule, cancellation, sink);
    };
}

LocalRepairRule BatchWorkspaceState::defaultRule() {
    return LocalRepairRule::make(defaultName, "", false, false, std::nullopt, std::nullopt,
                                 std::nullopt);
}

void BatchWorkspaceState::setName(std::string name) {
    rule_.name = std::move(name);
    emit changed();
}

void BatchWorkspaceState::setLanguage(std::string language) {
    rule_.language = std::move(language);
    emit changed();
}

void BatchWorkspaceState::setTitlePattern(const std::string& pattern) {
    rule_.titlePattern = pattern.empty() ? std::nullopt : std::optional(pattern);
    emit changed();
}

void BatchWorkspaceState::setDisplayExistingTitle(bool on) {
    rule_.displayExistingTitle = on;
    emit changed();
}

void BatchWorkspaceState::setIdentifyPDFUA(bool on) {
    rule_.identifyPDFUA = on;
    emit changed();
}

// The optional actions are either asked for or absent: a rule never stores false for them.
void BatchWorkspaceState::setFixContrast(bool on) {
    rule_.fixContrast = on ? std::optional(true) : std::nullopt;
    emit changed();
}

void BatchWorkspaceState::setProposeTags(bool on) {
    rule_.proposeTags = on ? std::optional(true) : std::nullopt;
    emit changed();
}

void BatchWorkspaceState::setRecognizeScans(bool on) {
    rule_.recognizeScans = on ? std::optional(true) : std::nullopt;
    emit changed();
}

void BatchWorkspaceState::loadRule(std::size_t index) {
    // An index past the end is ignored rather than read: with 3 saved rules, 0 to 2 load and 3
    // does nothing.
    if (running_ || index >= rules_.size())
        return;
    // The copy includes the id, so saving after an edit hands the library a rule with the same
    // identity, and canDeleteRule still finds it.
    rule_ = rules_[index];
    emit changed();
}

void BatchWorkspaceState::newRule() {
    if (running_)
        return;
    rule_ = defaultRule();
    emit changed();
}

void BatchWorkspaceState::setSelected(std::optional<Uuid> id) {
    // Setting the same value again emits nothing, so a listener that writes the selection back on
    // changed does not loop.
    if (id == selected_)
        return;
    // The id is not checked against the queue here; selectedProject copes with one that names no
    // item.
    selected_ = id;
    emit changed();
}

bool BatchWorkspaceState::canDeleteRule() const {
    // Rules are matched by id, not by name or content: an edited copy of a saved rule can still be
    // deleted, while a new rule that was not saved cannot.
    return !running_ && std::ranges::any_of(rules_, [this](const LocalRepairRule& saved) {
        return saved.id == rule_.id;
    });
}

bool BatchWorkspaceState::canRun() const {
    // The last condition asks for at least one file without a project. A failed file that has none
    // still counts as unfinished, so it can be tried again; a queue that is empty or fully saved
    // cannot be run.
    return !running_ && !editor_.busy() && !editor_.agentControlEnabled() &&
           std::ranges::any_of(files_, [](const BatchItem& item) { return !item.projectID; });
}

std::optional<Uuid> BatchWorkspaceState::selectedProject() const {
    if (!selected_)
        return std::nullopt;
    // An id that is not in the queue and an item that has no project yet both give nullopt.
    const auto item = std::ranges::find(files_, *selected_, &BatchItem::id);
    return item == files_.end() ? std::nullopt : item->projectID;
}

std::string BatchWorkspaceState::summary() const {
    // Waiting files appear only in the total: 5 files, of which 2 have a project and 1 other
    // failed, read as 5 files, 2 saved, 1 failed, which leaves 2 waiting.
    const auto saved = std::ranges::count_if(
        files_, [](const BatchItem& item) { return item.projectID.has_value(); });
    const auto failed = std::ranges::count(files_, true, &BatchItem::failed);
    return Text::counted(files_.size(), "file", "files") + " · " + std::to_string(saved) +
           " saved · " + std::to_string(failed) + " failed · " +
           std::string(DocumentLimits::summary) + " each";
}

const char* BatchWorkspaceState::statusSymbol(const BatchItem& item) {
    // Failure is tested first, so an item with both a failure and a project shows the warning
    // symbol.
    if (item.failed)
        return "exclamationmark.triangle";
    return item.projectID ? "lock.doc" : "circle.dotted";
}

std::string BatchWorkspaceState::importSummary(const TeamTemplateFile::ImportPlan& plan) {
    // With rules A and B to add, one of them renamed and none already saved, the text starts "2 to
    // add: A, B. 1 renamed because the name is already used."; a count of zero leaves its sentence
    // out.
    std::string names;
    for (const LocalRepairRule& rule : plan.added)
        names += (names.empty() ? "" : ", ") + rule.name;
    std::string text = std::to_string(plan.added.size()) + " to add: " + names + ".";
    if (!plan.renamed.empty())
        text += " " + std::to_string(plan.renamed.size()) +
                " renamed because the name is already used.";
    if (plan.alreadySaved >= 1)
        text += " " + std::to_string(plan.alreadySaved) + " already saved.";
    return text + " Saved templates stay as they are. No document changes until you choose a "
                  "template and run a batch.";
}

std::string BatchWorkspaceState::templateSizeRefusal() {
    return "Choose a template file no larger than " +
           std::to_string(TeamTemplateFile::maximumBytes / 1024) + " KB.";
}

void BatchWorkspaceState::show(std::optional<std::string> error) {
    // Passing nullopt clears the error line. The signal is emitted in both cases, so callers may
    // change other fields first and let this announce them together.
    error_ = std::move(error);
    emit changed();
}

void BatchWorkspaceState::fail(const std::exception_ptr& failure) {
    show(failureSentence(failure, batchUnexplained));
}

void BatchWorkspaceState::loadRules() {
    // Listing on appearing keeps an error line that is already shown.
    await(
        detached(executor_, [library = library_] { return library->rules(); }), this,
        [this](std::vector<LocalRepairRule> rules) {
            // Only the list is replaced; the rule in the form stays as it is, whatever the library
            // now holds.
            rules_ = std::move(rules);
            emit changed();
        },
        [this](const std::exception_ptr& failure) { fail(failure); });
}

void BatchWorkspaceState::changeLibrary(std::function<void(RuleLibrary&)> change,
                                        std::function<void()> done) {
    // The change and the listing after it are one piece of work, so a failed change lists
    // nothing.
    await(
        detached(executor_,
                 [library = library_, change = std::move(change)] {
                     // This runs on the executor, so the change must own what it needs and must
                     // not read this object's fields.
                     change(*library);
                     return library->rules();
                 }),
        this,
        [this, done = std::move(done)](std::vector<LocalRepairRule> rules) {
            rules_ = std::move(rules);
            // The list is already new and changed has not been emitted yet, so listeners see the
            // new list and the effect of done in one step.
            if (done)
                done();
            show(std::nullopt);
        },
        [this](const std::exception_ptr& failure) { fail(failure); });
}

void BatchWorkspaceState::saveRule() {
    if (running_)
        return;
    // The form is copied at the call, so edits made while the save is under way do not reach it.
    changeLibrary([rule = rule_](RuleLibrary& library) { library.saveRule(rule); });
}

void BatchWorkspaceState::deleteRule() {
    if (!canDeleteRule())
        return;
    // The form is reset only once the removal has succeeded; after a failure it still holds the
    // rule, beside the error line.
    changeLibrary([id = rule_.id](RuleLibrary& library) { library.removeRule(id); },
                  [this] { rule_ = defaultRule(); });
}

void BatchWorkspaceState::choose() {
    if (running_)
        return;
    QPointer<BatchWorkspaceState> self(this);
    // The panel answers later, when the sheet may have gone or a run may have started, so both are
    // tested again before the queue is touched.
    panels_.chooseOpenPdfs([self](QList<QUrl> chosen) {
        if (!self || chosen.isEmpty() || self->running_)
            return;
        // 50 files are accepted and 51 are refused as a whole: the earlier queue stays, and the
        // choice is not cut down to fit.
        if (static_cast<std::size_t>(chosen.size()) > maximumFiles) {
            self->show(tooManyFiles);
            return;
        }
        std::vector<BatchItem> queue;
        for (const QUrl& url : chosen) {
            BatchItem item;
            item.url = batchLocalPath(url);
            queue.push_back(std::move(item));
        }
        // The new queue replaces the old one in one move, and the selection is cleared because it
        // named an item of the old queue.
        self->files_ = std::move(queue);
        self->selected_.reset();
        self->show(std::nullopt);
    });
}

void BatchWorkspaceState::exportTemplates() {
    if (!canExport())
        return;
    QPointer<BatchWorkspaceState> self(this);
    const SavePanel panel{
        SaveFileType::json, exportName, QStringLiteral("Export saved templates"), {}};
    panels_.chooseSaveFile(panel, [self](std::optional<QUrl> chosen) {
        if (!self || !chosen || !chosen->isLocalFile())
            return;
        // The saved rules, not what the form holds unsaved.
        FileSystem& fileSystem = self->fileSystem_;
        // The rules are copied on this object's thread, so the worker does not read rules_. The
        // file system is held by reference and must outlive the work, even where the sheet does
        // not.
        await(
            detached(self->executor_,
                     [&fileSystem, destination = batchLocalPath(*chosen), rules = self->rules_] {
                         replaceExportFile(fileSystem, destination,
                                           TeamTemplateFile::exportRules(rules));
                     }),
            self.data(), [self] { self->show(std::nullopt); },
            [self](const std::exception_ptr& failure) { self->fail(failure); });
    });
}

void BatchWorkspaceState::importTemplates() {
    if (running_)
        return;
    QPointer<BatchWorkspaceState> self(this);
    panels_.chooseOpenJson(QStringLiteral("Import templates"), [self](std::optional<QUrl> chosen) {
        if (!self || !chosen || !chosen->isLocalFile())
            return;
        FileSystem& fileSystem = self->fileSystem_;
        // Read once: type and size are checked on the open file, and no more than the limit is
        // read, so a FIFO or a growing file cannot hold the import up.
        await(
            detached(self->executor_,
                     [&fileSystem, source = batchLocalPath(*chosen), saved = self->rules_] {
                         const Bytes bytes =
                             readBoundedFile(fileSystem, source, TeamTemplateFile::maximumBytes,
                                             templateSizeRefusal());
                         // The plan is worked out against the saved rules as they stood when the
                         // file was chosen; the library itself is not changed before addImported.
                         return TeamTemplateFile::plan(TeamTemplateFile::parse(bytes), saved);
                     }),
            self.data(),
            [self](TeamTemplateFile::ImportPlan plan) {
                // A plan still waiting from an earlier import is replaced. It is stored before
                // importReady is emitted, so a listener can read it straight away.
                self->importPlan_ = std::move(plan);
                self->show(std::nullopt);
                emit self->importReady();
            },
            [self](const std::exception_ptr& failure) { self->fail(failure); });
    });
}

void BatchWorkspaceState::addImported() {
    if (!importPlan_)
        return;
    // The rules are moved out before the plan is dropped, and the plan is dropped before any
    // library work, so a second call finds no plan and cannot add the same rules twice.
    std::vector<LocalRepairRule> added = std::move(importPlan_->added);
    importPlan_.reset();
    emit changed();
    if (added.empty())
        return;
    changeLibrary([added = std::move(added)](RuleLibrary& library) { library.addRules(added); });
}

void BatchWorkspaceState::dismissImport() {
    if (!importPlan_)
        return;
    importPlan_.reset();
    emit changed();
}

void BatchWorkspaceState::run() {
    // beginSheetRun comes last and may still refuse; nothing has been changed by then. Once it
    // succeeds, the model stays held until endSheetRun.
    if (!canRun() || !editor_.beginSheetRun(""))
        return;
    const LocalRepairRule rule = rule_;
    // Each run gets its own flag, since one cancelled earlier would stop the new run too. It is
    // shared, so the worker can still read it after this object has gone.
    cancellation_ = std::make_shared<CancellationFlag>();
    running_ = true;
    error_.reset();
    emit changed();
    // The worker reports each write through a queued call, which is dropped once this object
    // is gone.
    const BatchRunner::Sink sink = [post = calls_.poster(), this](BatchRunWrite write) {
        post([this, write = std::move(write)]() mutable { apply(std::move(write)); });
    };
    // The worker gets copies and reports back by index, so files_ must keep its order and length
    // while running_ is true; choose refuses to replace it for that time.
    executor_.post([run = run_, files = files_, rule, flag = cancellation_, sink] {
        run(files, rule, *flag, sink);
    });
}

void BatchWorkspaceState::apply(BatchRunWrite write) {
    switch (write.kind) {
    case BatchRunWrite::Kind::item:
        // The index counts in the queue as it was when the run started; one outside files_ is
        // dropped.
        if (write.index < files_.size())
            files_[write.index] = std::move(write.item);
        break;
    case BatchRunWrite::Kind::stage:
        editor_.setSheetRunStage(std::move(write.text));
        break;
    case BatchRunWrite::Kind::finished:
        // Cleared before the model is released, so that if the model signals a change from within
        // endSheetRun, canRun no longer sees a run.
        running_ = false;
        editor_.endSheetRun();
        break;
    }
    emit changed();
}

void BatchWorkspaceState::cancelQueue() {
    // This only raises the flag: running_ stays true, and the sheet cannot be closed, until the
    // finished write arrives. Raised while idle, it does not affect the next run, which makes a
    // new flag.
    cancellation_->cancel();
}

void BatchWorkspaceState::openResult(const Uuid& id) {
    if (running_)
        return;
    const auto item = std::ranges::find(files_, id, &BatchItem::id);
    // A row without a project is ignored and the sheet stays open.
    if (item == files_.end() || !item->projectID)
        return;
    // The model ignores the request while it is busy or under agent control; the sheet closes
    // either way.
    editor_.openProject(*item->projectID);
    close_();
}

void BatchWorkspaceState::openSelected() {
    if (!canOpenSelected())
        return;
    // canOpenSelected has just confirmed that there is a project, so the optional can be
    // dereferenced.
    editor_.openProject(*selectedProject());
    // Closing comes last because this object may be gone afterwards.
    close_();
}

void BatchWorkspaceState::close() {
    // A request made during a run is dropped, not kept for later.
    if (canClose())
        close_();
}

} // namespace pelorin
