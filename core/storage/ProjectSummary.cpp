/*
 * Builds the short description of a project, either from a whole project in memory or from its
 * parsed JSON.
 */
#include "core/storage/ProjectSummary.h"

#include "core/model/PDFInspection.h"
#include "core/project/LocalProject.h"

namespace pelorin {

// Needs project.inspection to be set. The values are positional and must follow the field order of
// ProjectSummary.
ProjectSummary ProjectSummary::of(const LocalProject& project) {
    return {project.id, project.filename, project.modifiedAt, project.archivedAt,
            project.inspection->pageCount};
}

ProjectSummary ProjectSummary::fromJson(const json::ObjectReader& reader) {
    ProjectSummary summary;
    summary.id = reader.required<Uuid>("id");
    summary.filename = reader.required<std::string>("filename");
    summary.modifiedAt = reader.required<Date>("modifiedAt");
    summary.archivedAt = reader.optional<Date>("archivedAt");
    const json::Value* inspection = reader.find("inspection");
    if (inspection == nullptr)
        json::fail(reader.path().key("inspection"), "this required key is missing");
    // The nested reader gets the extended path, so it knows its place under "inspection" in the
    // whole description.
    const json::Path at = reader.path().key("inspection");
    summary.pages = PDFInspection::readPageCount(json::ObjectReader(*inspection, at));
    return summary;
}

} // namespace pelorin
