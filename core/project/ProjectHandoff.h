#pragma once

#include "core/base/Date.h"
#include "core/base/Uuid.h"
#include "core/json/Json.h"

#include <optional>
#include <string>

namespace pelorin {

// Where a project restored from a portable backup came from, and what the earlier evidence held
// (its reviews stay in the backup and do not approve the restored output).
struct ProjectHandoff {
    Uuid sourceProjectID;
    std::uint64_t sourceRevision = 0;
    std::string packageSHA256;
    std::optional<std::string> previousOutputSHA256;
    std::int64_t previousReviewCount = 0;
    Date importedAt;

    static ProjectHandoff fromJson(const json::ObjectReader& reader);
    json::OrderedValue toJson() const;
    friend bool operator==(const ProjectHandoff&, const ProjectHandoff&) = default;
};

} // namespace pelorin
