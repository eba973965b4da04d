#pragma once

#include "core/base/Uuid.h"

#include <filesystem>
#include <optional>
#include <string>

namespace pelorin {

// One queued file of a batch: the batch sheet creates it when a PDF is chosen, the batch run
// rewrites its status line, its project and whether it failed.
struct BatchItem {
    static constexpr const char* readyStatus = "Ready";

    Uuid id = Uuid::random();
    std::filesystem::path url; // the chosen PDF; its file name is the row's title
    std::string status = readyStatus;
    std::optional<Uuid> projectID; // the saved project made from this file, once there is one
    bool failed = false;

    friend bool operator==(const BatchItem&, const BatchItem&) = default;
};

} // namespace pelorin
