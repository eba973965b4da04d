/*
 * Runs a folder inventory for a sheet: the user chooses a folder, a scan on the executor lists its
 * PDFs, and the result can be exported as CSV or one entry opened. scan takes hold of the document
 * model and clears the old result; the scanner's writes then come back to this object's thread,
 * where apply stores them one at a time until the finished write releases the model. The chosen
 * folder is kept as a shared grant, so it can be scanned again and can outlive the sheet while a
 * file is being opened.
 */
#include "Pelorin/model/batch/InventoryWorkspaceState.h"

#include "Pelorin/model/shell/ExportFile.h"
#include "Pelorin/model/shell/FailureSentence.h"
#include "core/base/CancellationError.h"
#include "core/batch/PDFInventory.h"

#include <QPointer>

#include <algorithm>
#include <utility>

namespace pelorin {

namespace {

constexpr const char* openingUnavailable = "Opening is unavailable.";

} // namespace

InventoryWorkspaceState::InventoryWorkspaceState(DocumentModel& editor, FilePanels& panels,
                                                 std::shared_ptr<const InventoryScanner> scanner,
                                                 FileSystem& files, Executor& executor,
                                                 std::function<void()> close, QObject* parent)
    : QObject(parent), editor_(editor), panels_(panels), scanner_(std::move(scanner)),
      files_(files), executor_(executor), close_(std::move(close)),
      depth_(PDFInventory::defaultDepth) {
    // canChoose, canScanAgain and canOpen depend on both of these, so a change in the model has to
    // be announced as a change here.
    for (auto signal : {&DocumentModel::busyChanged, &DocumentModel::agentControlEnabledChanged})
        connect(&editor_, signal, this, &InventoryWorkspaceState::changed);
}

InventoryWorkspaceState::~InventoryWorkspaceState() {
    if (!running_)
        return;
    cancellation_->cancel();
    // The scan's last writes are dropped with this object, so the model is handed back here;
    // queued, because the window that owned the sheet may be part way through going.
    QMetaObject::invokeMethod(
        &editor_, [model = &editor_] { model->endSheetRun(); }, Qt::QueuedConnection);
}

std::size_t InventoryWorkspaceState::refusedCount() const {
    return static_cast<std::size_t>(std::ranges::count_if(
        entries_, [](const InventoryEntry& entry) { return entry.isRefused(); }));
}

std::optional<InventoryEntry> InventoryWorkspaceState::selectedEntry() const {
    if (!selected_)
        return std::nullopt;
    // The selection is a relative path, not a position, because each list from the scan may be in
    // a new order; a row that moved is still found. The entry is returned as a copy, so it stays
    // valid when entries_ is replaced.
    const auto found = std::ranges::find(entries_, *selected_, &InventoryEntry::relativePath);
    return found == entries_.end() ? std::nullopt : std::optional(*found);
}

void InventoryWorkspaceState::setDepth(int depth) {
    // A value out of range is brought to the nearest limit, so -1 becomes 0. If that equals the
    // present depth, nothing changes and no signal is sent.
    const int held = std::clamp(depth, 0, PDFInventory::maximumDepth);
    if (running_ || held == depth_)
        return;
    // The new depth applies from the next scan; the list already shown is kept.
    depth_ = held;
    emit changed();
}

void InventoryWorkspaceState::setSelected(std::optional<std::string> relativePath) {
    if (selected_ == relativePath)
        return;
    selected_ = std::move(relativePath);
    emit changed();
}

bool InventoryWorkspaceState::canChoose() const {
    return !running_ && !editor_.busy() && !editor_.agentControlEnabled();
}

bool InventoryWorkspaceState::canScanAgain() const {
    // Without a grant no folder has been chosen yet, so there is nothing to scan again.
    return grant_ && canChoose();
}

bool InventoryWorkspaceState::canOpen() const {
    const auto entry = selectedEntry();
    return entry && !entry->isRefused() && grant_ && canChoose();
}

std::string InventoryWorkspaceState::depthLabel() const {
    return "Subfolder depth: " + std::to_string(depth_);
}

std::string InventoryWorkspaceState::summary() const {
    const std::size_t refused = refusedCount();
    // 12 entries with 3 refused read as 9 inspected and 3 refused. Both numbers come from the same
    // list, so the unsigned subtraction cannot wrap.
    return std::to_string(entries_.size() - refused) + " inspected \u00B7 " +
           std::to_string(refused) + " refused. Nothing is saved or changed in the folder.";
}

std::string InventoryWorkspaceState::truncationWarning() {
    return "The scan stopped at its depth or " + std::to_string(PDFInventory::maximumFiles) +
           "-file limit, so this list may be incomplete.";
}

void InventoryWorkspaceState::choose() {
    if (!canChoose())
        return;
    QPointer<InventoryWorkspaceState> self(this);
    panels_.chooseFolder(QString::fromUtf8(chooseMessage), QString::fromUtf8(choosePrompt),
                         [self](std::optional<QUrl> chosen) {
                             if (!self || !chosen || !chosen->isLocalFile())
                                 return;
                             // The grant it replaces goes here, unless an open still holds it.
                             self->grant_ = std::make_shared<const FolderGrant>(
                                 chosen->toLocalFile().toStdString());
                             // Announced before the scan because scan returns without a signal if
                             // the model cannot be held; the new folder must show in that case
                             // too.
                             emit self->changed();
                             self->scan();
                         });
}

void InventoryWorkspaceState::scan() {
    // The model is asked last, so it is held only if the scan will start. If it refuses, the
    // previous list, selection and messages remain.
    if (!grant_ || running_ || !editor_.beginSheetRun(stageLine))
        return;
    // A flag cancelled during an earlier scan would stop this one as well, so each scan gets a new
    // one.
    cancellation_ = std::make_shared<CancellationFlag>();
    running_ = true;
    entries_.clear();
    selected_.reset();
    error_.reset();
    notice_.reset();
    truncated_ = false;
    progress_ = findingLine;
    emit changed();
    // The scan holds what it uses: the scanner, the flag and the root; only the flag stops it.
    executor_.post([scanner = scanner_, flag = cancellation_, root = grant_->url(), depth = depth_,
                    post = queued_.poster(), self = this] {
        // The scanner blocks this worker until it is done, so the sink may hold post by reference:
        // the closure that owns it is still running.
        scanner->run(root, depth, *flag, [&post, self](InventoryScanWrite write) {
            // Runs on this object's thread, and only while it lives.
            post([self, write = std::move(write)]() mutable { self->apply(std::move(write)); });
        });
    });
}

void InventoryWorkspaceState::apply(InventoryScanWrite write) {
    using Kind = InventoryScanWrite::Kind;
    switch (write.kind) {
    case Kind::truncated:
        truncated_ = write.truncated;
        break;
    case Kind::entries:
        entries_ = std::move(write.entries);
        break;
    case Kind::progress:
        progress_ = std::move(write.text);
        break;
    case Kind::error:
        error_ = std::move(write.text);
        break;
    case Kind::finished:
        // Until this write arrives, scan, setDepth and choose do nothing, even after a cancel.
        running_ = false;
        editor_.endSheetRun();
        break;
    }
    emit changed();
}

void InventoryWorkspaceState::cancel() {
    // The flag is only a request; the list and running_ change when the scan's own writes come in.
    if (running_)
        cancellation_->cancel();
}

void InventoryWorkspaceState::exportCsv() {
    if (!canExport())
        return;
    QPointer<InventoryWorkspaceState> self(this);
    const SavePanel panel{
        SaveFileType::csv, QString::fromUtf8(proposedName), QStringLiteral("Export CSV"), {}};
    panels_.chooseSaveFile(panel, [self](std::optional<QUrl> chosen) {
        if (!self || !chosen)
            return;
        // A dismissed panel changes nothing, but a destination that is not a local file was a real
        // attempt to save, so it is reported.
        if (!chosen->isLocalFile()) {
            self->error_ = exportFailedSentence;
            emit self->changed();
            return;
        }
        self->writeCsv(chosen->toLocalFile().toStdString());
    });
}

void InventoryWorkspaceState::writeCsv(const std::filesystem::path& destination) {
    // The entries are copied now, so a scan started while the file is being written does not
    // change what goes into it.
    await(
        detached(executor_,
                 [&files = files_, destination, entries = entries_] {
                     // The CSV text is a temporary and the view only points into it, so both have
                     // to be used within this one statement.
                     replaceExportFile(files, destination, byteView(PDFInventory::csv(entries)));
                 }),
        this,
        [this] {
            notice_ = savedNotice;
            error_.reset();
            emit changed();
        },
        [this](const std::exception_ptr& failure) {
            error_ = failureSentence(failure, exportFailedSentence);
            emit changed();
        });
}

void InventoryWorkspaceState::open() {
    // Taken as a copy because entries_ may go with the sheet, while the entry's path is needed to
    // open the file.
    const auto entry = selectedEntry();
    if (!entry || !canOpen())
        return;
    // The sheet may be gone once it is closed: the open keeps what it needs, the grant included,
    // until its completion is released.
    DocumentModel& editor = editor_;
    std::shared_ptr<const FolderGrant> grant = grant_;
    const QUrl url = QUrl::fromLocalFile(QString::fromStdString(entry->url.string()));
    // From here on only the locals may be used: closing may destroy this object, and editor_ and
    // grant_ with it.
    close_();
    editor.startOpen(url, [&editor, grant = std::move(grant)](std::exception_ptr failure) {
        // The model says itself that opening was cancelled.
        if (failure && !isCancellation(failure))
            editor.setError(failureSentence(failure, openingUnavailable));
    });
}

} // namespace pelorin
