#pragma once

#include "core/base/Date.h"
#include "core/base/Uuid.h"
#include "core/json/Json.h"

#include <cstdint>
#include <optional>
#include <string>

namespace pelorin {

struct LocalProject;

// The few facts a project listing needs, read from a project description without touching its
// PDFs.
struct ProjectSummary {
    Uuid id;
    std::string filename;
    Date modifiedAt;
    std::optional<Date> archivedAt;
    std::int64_t pages = 0;

    // The same facts of a whole project.
    static ProjectSummary of(const LocalProject& project);

    // Reads "id", "filename", "modifiedAt", the optional "archivedAt" and "page_count" inside
    // "inspection" of a project description; every other key is ignored.
    static ProjectSummary fromJson(const json::ObjectReader& reader);

    friend bool operator==(const ProjectSummary&, const ProjectSummary&) = default;
};

} // namespace pelorin
