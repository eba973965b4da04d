#pragma once

#include "Pelorin/model/batch/FolderGrant.h"
#include "Pelorin/model/batch/InventoryScanner.h"
#include "Pelorin/model/document/DocumentModel.h"
#include "Pelorin/model/shell/Executor.h"
#include "Pelorin/model/shell/FilePanels.h"
#include "Pelorin/model/shell/QueuedCalls.h"
#include "core/batch/InventoryEntry.h"
#include "core/bridge/CancellationFlag.h"
#include "core/storage/FileSystem.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pelorin {

// The folder inventory sheet without its widgets. The user grants a folder, which starts a scan
// at once; the scan runs on one executor thread (the walk, then each PDF read and inspected in
// turn) and its state writes come back here in order, re-ranking the list after every file. The
// list can be exported as CSV and one inspected file opened as the current project through the
// document model. Nothing is written into the folder. While a scan runs the document model is
// busy with the scan's stage line, and cancelling is the only action.
class InventoryWorkspaceState final : public QObject {
    Q_OBJECT

public:
    static constexpr const char* title = "Inventory a folder";
    static constexpr const char* chooseMessage =
        "Choose a folder to scan locally. Its PDFs are read but never changed.";
    static constexpr const char* choosePrompt = "Scan folder";
    static constexpr const char* stageLine = "Scanning a folder locally…";
    static constexpr const char* findingLine = "Finding PDFs…";
    static constexpr const char* savedNotice = "Inventory saved locally.";
    static constexpr const char* proposedName = "PDF inventory.csv";

    // `scanner` runs on `executor`; `files` writes the CSV export; `close` closes the sheet.
    InventoryWorkspaceState(DocumentModel& editor, FilePanels& panels,
                            std::shared_ptr<const InventoryScanner> scanner, FileSystem& files,
                            Executor& executor, std::function<void()> close,
                            QObject* parent = nullptr);
    // A sheet that goes while its scan runs (the window is torn down) stops the scan and hands
    // the document model back.
    ~InventoryWorkspaceState() override;

    const std::shared_ptr<const FolderGrant>& grant() const { return grant_; }
    int depth() const { return depth_; }
    // Always in ranking order.
    const std::vector<InventoryEntry>& entries() const { return entries_; }
    const std::optional<std::string>& selected() const { return selected_; }
    bool running() const { return running_; }
    const std::string& progress() const { return progress_; }
    bool truncated() const { return truncated_; }
    const std::optional<std::string>& error() const { return error_; }
    const std::optional<std::string>& notice() const { return notice_; }

    std::size_t refusedCount() const;
    // The entry whose relative path is selected; the selection follows the file, not its row.
    std::optional<InventoryEntry> selectedEntry() const;

    // Ignored while a scan runs; held within 0 to the deepest the walk offers. The next scan
    // uses it.
    void setDepth(int depth);
    void setSelected(std::optional<std::string> relativePath);

    // The control gates.
    bool canClose() const { return !running_; }
    bool canChoose() const;
    bool canScanAgain() const;
    bool canExport() const { return !entries_.empty() && !running_; }
    bool canOpen() const;

    // The lines the sheet shows.
    std::string depthLabel() const;
    std::string summary() const;
    static std::string truncationWarning();

    // Asks for a folder; a chosen folder replaces the grant and starts a scan.
    void choose();
    // Scans the granted folder afresh with the current depth: an empty list, no selection and a
    // new flag. Does nothing without a grant, or while the model is busy or under agent control.
    void scan();
    // Stops the running scan: the walk at its next folder, the loop at its next file, a running
    // engine process at once. The files finished so far stay listed.
    void cancel();
    // Asks for a destination and replaces it atomically with the list's CSV text, off this
    // thread.
    void exportCsv();
    // Closes the sheet and opens the selected inspected file as the current project; a failure
    // other than a cancellation goes to the model's error.
    void open();

signals:
    // Anything shown may have changed.
    void changed();

private:
    void apply(InventoryScanWrite write);
    void writeCsv(const std::filesystem::path& destination);

    DocumentModel& editor_;
    FilePanels& panels_;
    std::shared_ptr<const InventoryScanner> scanner_;
    FileSystem& files_;
    Executor& executor_;
    std::function<void()> close_;
    std::shared_ptr<const FolderGrant> grant_;
    int depth_;
    std::vector<InventoryEntry> entries_;
    std::optional<std::string> selected_;
    bool running_ = false;
    std::string progress_;
    bool truncated_ = false;
    std::optional<std::string> error_;
    std::optional<std::string> notice_;
    std::shared_ptr<CancellationFlag> cancellation_ = std::make_shared<CancellationFlag>();
    // Scan writes reach this object on its thread, and are dropped once it is gone.
    QueuedCalls queued_{this};
};

} // namespace pelorin
