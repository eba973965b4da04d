/*
 * Walks a folder for PDFs, inspects them one after another and reports each step through a sink.
 * run first sends the outcome of the walk, then a progress line and a freshly ranked list for each
 * file, and ends with the finished write. Trouble with a single file becomes a refused entry in
 * inspectOne, while cancellation and a LocalError from the walk end the scan in run's handlers.
 */
#include "Pelorin/model/batch/InventoryScanner.h"

#include "Pelorin/model/shell/BoundedFile.h"
#include "core/base/CancellationError.h"
#include "core/base/LocalError.h"
#include "core/batch/PDFInventory.h"
#include "core/model/DocumentLimits.h"
#include "core/model/PDFInspection.h"

#include <exception>
#include <utility>

namespace pelorin {

namespace {

InventoryScanWrite textWrite(InventoryScanWrite::Kind kind, std::string text) {
    InventoryScanWrite write;
    write.kind = kind;
    write.text = std::move(text);
    return write;
}

InventoryScanWrite entriesWrite(const std::vector<InventoryEntry>& entries) {
    InventoryScanWrite write;
    write.kind = InventoryScanWrite::Kind::entries;
    // The write carries a ranked result, while the list kept by run stays in the order of
    // inspection.
    write.entries = PDFInventory::ranked(entries);
    return write;
}

} // namespace

InventoryScanner::InventoryScanner(const EngineService& engine, FileSystem& files,
                                   FolderLister& lister)
    : engine_(engine), files_(files), lister_(lister) {}

InventoryEntry InventoryScanner::inspectOne(const std::filesystem::path& url,
                                            const std::filesystem::path& root,
                                            CancellationFlag& cancellation) const {
    // The file is opened once, without following a link and without waiting on a FIFO; its type
    // and size are checked on the descriptor and no more than that size is read, so a file
    // swapped or grown since the walk cannot hang or flood the scan.
    std::int64_t size = 0;
    // size stays 0 if opening fails and holds the real size if a later step does, so a refused
    // entry reports as much as was learned.
    try {
        const auto file =
            files_.openRegular(url, static_cast<std::uint64_t>(DocumentLimits::maximumBytes));
        size = static_cast<std::int64_t>(file->size());
        // Read into memory rather than mapped: a file of the user's folder may shrink meanwhile.
        const Bytes bytes = file->readRemaining();
        return PDFInventory::entry(url, root, engine_.inspect(bytes, cancellation));
    } catch (const CancellationError&) {
        // Cancellation is no fault of the file: it goes up to run and ends the loop instead of
        // becoming a refused entry.
        throw;
    } catch (const UnsafeFileError&) {
        return PDFInventory::refused(url, root, size, unsafeFileRefusal);
    } catch (const LocalError& error) {
        return PDFInventory::refused(url, root, size, error.sentence());
    } catch (const std::exception&) {
        return PDFInventory::refused(url, root, size, unreadableSentence);
    }
}

void InventoryScanner::run(const std::filesystem::path& root, int depth,
                           CancellationFlag& cancellation, const Sink& sink) const {
    using Kind = InventoryScanWrite::Kind;
    try {
        // The walk asks the callback whether to stop, so a cancel can take effect before any file
        // is opened.
        const PDFInventory::Discovery discovery = PDFInventory::discover(
            root, depth, [&cancellation] { return cancellation.isCancelled(); }, lister_);
        InventoryScanWrite truncated;
        truncated.kind = Kind::truncated;
        truncated.truncated = discovery.truncated;
        sink(std::move(truncated));
        std::vector<InventoryEntry> list = discovery.refused;
        // Entries refused by the walk itself are shown before the first inspection starts.
        sink(entriesWrite(list));
        const std::string count = std::to_string(discovery.files.size());
        for (std::size_t i = 0; i < discovery.files.size(); ++i) {
            // Tested before each file, so a cancel between two files starts no further one; the
            // lists already sent stay with the receiver.
            cancellation.check();
            // The count covers only files to inspect, not those the walk refused: 3 files give 1
            // of 3 to 3 of 3, then "Finished 3 of 3".
            sink(textWrite(Kind::progress, "Inspecting " + std::to_string(i + 1) + " of " + count));
            list.push_back(inspectOne(discovery.files[i], root, cancellation));
            sink(entriesWrite(list));
        }
        sink(textWrite(Kind::progress, "Finished " + count + " of " + count));
    } catch (const CancellationError&) {
        sink(textWrite(Kind::progress, cancelledText));
    } catch (const LocalError& error) {
        sink(textWrite(Kind::error, error.sentence()));
        // Empties the progress line, which would otherwise keep its last text beside the error.
        sink(textWrite(Kind::progress, ""));
    }
    InventoryScanWrite finished;
    // Sent after the handlers as well, because the sheet's state releases the document model on
    // this write.
    finished.kind = Kind::finished;
    sink(std::move(finished));
}

} // namespace pelorin
