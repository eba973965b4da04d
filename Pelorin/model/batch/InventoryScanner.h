#pragma once

#include "Pelorin/model/document/EngineService.h"
#include "core/batch/FolderLister.h"
#include "core/batch/InventoryEntry.h"
#include "core/bridge/CancellationFlag.h"
#include "core/storage/FileSystem.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace pelorin {

// One write of a scan to the inventory sheet's state, in the order the scan makes them.
struct InventoryScanWrite {
    enum class Kind {
        truncated, // `truncated` holds the walk's answer
        entries,   // `entries` holds the whole list, ranked
        progress,  // `text` is the new progress line
        error,     // `text` is the error line
        finished,  // the scan is over: not running, the model idle with no stage
    };

    Kind kind = Kind::progress;
    bool truncated = false;
    std::vector<InventoryEntry> entries;
    std::string text;

    friend bool operator==(const InventoryScanWrite&, const InventoryScanWrite&) = default;
};

// The scan of a folder inventory: walks the folder, then reads and inspects its PDFs strictly one
// at a time, re-ranking the list after every file. `run` blocks and belongs on one worker thread;
// it reports through `sink`, which the sheet forwards to the GUI thread. Nothing is written.
class InventoryScanner {
public:
    using Sink = std::function<void(InventoryScanWrite)>;

    InventoryScanner(const EngineService& engine, FileSystem& files, FolderLister& lister);

    // Always ends with one `finished` write. A cancellation ends with the cancelled progress line
    // and keeps the list; an unreadable root ends with its error line and an empty progress line;
    // a file that cannot be read or inspected becomes a refused entry and the scan goes on.
    void run(const std::filesystem::path& root, int depth, CancellationFlag& cancellation,
             const Sink& sink) const;

    static constexpr const char* cancelledText =
        "Cancelled. Files already inspected remain listed.";
    // A file that is no longer a regular PDF within the size limit when it is opened.
    static constexpr const char* unsafeFileRefusal =
        "Choose a regular PDF, up to 250 MB and 1,000 pages.";

private:
    InventoryEntry inspectOne(const std::filesystem::path& url, const std::filesystem::path& root,
                              CancellationFlag& cancellation) const;

    const EngineService& engine_;
    FileSystem& files_;
    FolderLister& lister_;
};

} // namespace pelorin
