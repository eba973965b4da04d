/*
 * Converts a migration record to and from a JSON object, with the same six keys in both
 * directions.
 */
#include "core/project/ProjectMigrationRecord.h"

namespace pelorin {

ProjectMigrationRecord ProjectMigrationRecord::fromJson(const json::ObjectReader& reader) {
    // Values fill the struct by position. fromSchema and previousReviewCount share a type, so
    // swapping their places would still compile and exchange the two numbers.
    return {reader.required<std::int64_t>("fromSchema"),
            reader.required<Date>("migratedAt"),
            reader.optional<std::string>("previousOutputSHA256"),
            reader.required<std::int64_t>("previousReviewCount"),
            reader.required<std::vector<std::string>>("notes"),
            reader.required<bool>("needsInspection")};
}

json::OrderedValue ProjectMigrationRecord::toJson() const {
    return json::ObjectWriter()
        .add("fromSchema", fromSchema)
        .add("migratedAt", migratedAt)
        .add("previousOutputSHA256", previousOutputSHA256)
        .add("previousReviewCount", previousReviewCount)
        .add("notes", notes)
        .add("needsInspection", needsInspection)
        .take();
}

} // namespace pelorin
