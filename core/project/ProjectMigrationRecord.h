#pragma once

#include "core/base/Date.h"
#include "core/json/Json.h"

#include <optional>
#include <string>
#include <vector>

namespace pelorin {

// What the migration of an older project file did: the schema it came from, what its evidence
// held, a sentence for each part that could not be carried over, and whether the PDF still needs
// to be inspected again.
struct ProjectMigrationRecord {
    std::int64_t fromSchema = 1;
    Date migratedAt;
    std::optional<std::string> previousOutputSHA256;
    std::int64_t previousReviewCount = 0;
    std::vector<std::string> notes;
    bool needsInspection = true;

    static ProjectMigrationRecord fromJson(const json::ObjectReader& reader);
    json::OrderedValue toJson() const;
    friend bool operator==(const ProjectMigrationRecord&, const ProjectMigrationRecord&) = default;
};

} // namespace pelorin
