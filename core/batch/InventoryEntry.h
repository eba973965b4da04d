#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pelorin {

// One item of a folder inventory: a PDF the engine inspected, with its score and the reasons
// behind it, or an item that was not inspected (a refused file or an unreadable subfolder), with
// the sentence that says why.
struct InventoryEntry {
    std::filesystem::path url; // the PDF, or the unreadable subfolder
    std::string relativePath;  // below the chosen folder; also the entry's identity
    std::int64_t sizeBytes = 0;
    std::optional<std::int64_t> pages; // absent for every refused entry
    std::int64_t score = 0;            // 0 for every refused entry
    std::vector<std::string> reasons;  // in display order; empty for every refused entry
    std::optional<std::string> refusal;

    const std::string& id() const { return relativePath; }
    bool isRefused() const { return refusal.has_value(); }

    friend bool operator==(const InventoryEntry&, const InventoryEntry&) = default;
};

} // namespace pelorin
