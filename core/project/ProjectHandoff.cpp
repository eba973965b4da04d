/*
 * Converts a handoff record to and from a JSON object, with the same six keys in both directions.
 */
#include "core/project/ProjectHandoff.h"

namespace pelorin {

ProjectHandoff ProjectHandoff::fromJson(const json::ObjectReader& reader) {
    // Values fill the struct by position, so this list must follow the member order in the header;
    // previousOutputSHA256 is the one field read as optional.
    return {reader.required<Uuid>("sourceProjectID"),
            reader.required<std::uint64_t>("sourceRevision"),
            reader.required<std::string>("packageSHA256"),
            reader.optional<std::string>("previousOutputSHA256"),
            reader.required<std::int64_t>("previousReviewCount"),
            reader.required<Date>("importedAt")};
}

json::OrderedValue ProjectHandoff::toJson() const {
    return json::ObjectWriter()
        .add("sourceProjectID", sourceProjectID)
        .add("sourceRevision", sourceRevision)
        .add("packageSHA256", packageSHA256)
        .add("previousOutputSHA256", previousOutputSHA256)
        .add("previousReviewCount", previousReviewCount)
        .add("importedAt", importedAt)
        .take();
}

} // namespace pelorin
