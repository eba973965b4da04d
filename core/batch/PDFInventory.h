#pragma once

#include "core/batch/FolderLister.h"
#include "core/batch/InventoryEntry.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pelorin {
struct PDFInspection;
}

// The core of the folder inventory: the walk that finds the PDFs under a chosen folder, the entry
// of one inspected or refused item, the ranking order and the CSV text of the ranked list. It
// reads the folder tree but never writes to it, and inspects no PDF itself.
namespace pelorin::PDFInventory {

inline constexpr int defaultDepth = 6;
inline constexpr int maximumDepth = 12;
inline constexpr std::size_t maximumFiles = 2000;

inline constexpr std::string_view scope =
    "Ranks by problems the local inspection can detect, then by page count. A low score does not "
    "mean a PDF is accessible, and human review is still required.";
inline constexpr std::string_view unreadableRoot =
    "That folder could not be read. Choose it again.";
inline constexpr std::string_view unreadableFolder = "This folder could not be read.";

// The result of a walk.
struct Discovery {
    std::vector<std::filesystem::path> files; // the PDFs to inspect, in walk order
    std::vector<InventoryEntry> refused;      // items the walk itself refused, in walk order
    bool truncated = false; // something was left out because of the depth or the file limit
};

// The refusal of a PDF over the shared size limit: "Larger than the 250 MB limit, so it was not
// read."
std::string sizeRefusal();

// Walks `root` down to `depth` levels of subfolders (0 lists `root` alone), depth first with an
// explicit stack: a folder's PDFs in name order, then its subfolders, the last in name order
// first. Hidden items (a leading ".") and symbolic links are never seen; a PDF is a regular file
// whose extension, lower-cased, is "pdf". `isCancelled` is asked before each folder is listed and
// a true answer throws CancellationError. Throws LocalError `unreadableRoot` when `root` itself
// cannot be listed; a deeper folder that cannot be listed becomes a refused entry. Never writes.
Discovery discover(const std::filesystem::path& root, int depth,
                   const std::function<bool()>& isCancelled,
                   FolderLister& lister = FolderLister::real());

// The inspected entry of the PDF at `url`, scored from its machine checks, repair barriers and
// page count.
InventoryEntry entry(const std::filesystem::path& url, const std::filesystem::path& root,
                     const PDFInspection& inspection);

// The entry of an item that was not inspected, with the sentence that says why.
InventoryEntry refused(const std::filesystem::path& url, const std::filesystem::path& root,
                       std::int64_t size, const std::string& reason);

// The display path of `url` below `root`: the folders between them and the item's name, joined
// with "/"; the item's name alone when `url` does not lie below `root`.
std::string relativePath(const std::filesystem::path& url, const std::filesystem::path& root);

// Inspected before refused, then the higher score, the more pages, and the relative path in
// file manager order; a stable sort.
std::vector<InventoryEntry> ranked(std::vector<InventoryEntry> entries);

// The ranked entries as CSV text with CRLF line ends, cells guarded against formula injection.
std::string csv(const std::vector<InventoryEntry>& entries);

} // namespace pelorin::PDFInventory
