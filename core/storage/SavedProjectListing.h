#pragma once

#include "core/base/Date.h"
#include "core/base/Uuid.h"
#include "core/storage/ProjectFailure.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pelorin {

// One readable project of the library.
struct SavedProject {
    Uuid id;
    std::string name;
    Date modified;
    std::int64_t pages = 0;
    bool archived = false;
};

// One project file of the library that cannot be listed, and why.
struct UnavailableProject {
    std::string fileName;
    std::int64_t sizeBytes = 0; // 0 when the size cannot be read
    std::optional<Date> modified;
    ProjectFailure failure;

    std::string reason() const { return failure.errorDescription(); }
};

// What the library holds: the readable projects, newest first, and the unreadable files by name.
struct SavedProjectListing {
    std::vector<SavedProject> projects;
    std::vector<UnavailableProject> unavailable;
};

} // namespace pelorin
