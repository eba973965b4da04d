#include "core/storage/ProjectArchive.h"

#include "core/base/Hashing.h"
#include "core/base/LocalError.h"
#include "core/structure/DraftValidation.h"

namespace pelorin {

ProjectArchive ProjectArchive::make(LocalProject project, const Clock& clock) {
    return {1, clock.now(), std::move(project)};
}

LocalProject ProjectArchive::restored(const PDFInspection& inspection,
                                      const std::string& packageSHA256, const Clock& clock) const {
    if (sha256(project.original.view()) != inspection.sha256) {
        throw LocalError("The restored PDF identity could not be verified.");
    }
    checkDraft(project.edits, inspection);
    LocalProject restored = project;
    restored.id = Uuid::random();
    restored.inspection = inspection;
    restored.candidate.reset();
    restored.evidence.reset();
    // A set-aside output and its evidence would come back as current with the draft they were made
    // from; the restored project must be validated again.
    restored.clearedResult.reset();
    ProjectHandoff handoff;
    handoff.sourceProjectID = project.id;
    handoff.sourceRevision = project.revision;
    handoff.packageSHA256 = packageSHA256;
    if (project.evidence) {
        handoff.previousOutputSHA256 = project.evidence->outputSHA256;
        handoff.previousReviewCount = static_cast<std::int64_t>(project.evidence->reviews.size());
    }
    handoff.importedAt = clock.now();
    restored.handoff = handoff;
    if (restored.statementDraft)
        restored.statementDraft->personStatement.reset();
    restored.agentActivity.reset();
    restored.typedRecovery.reset();
    restored.archivedAt.reset();
    restored.migration.reset();
    restored.modifiedAt = clock.now();
    restored.revision = 0;
    return restored;
}

void ProjectArchive::checkDraft(const PDFEdits& draft, const PDFInspection& inspection) {
    try {
        DraftValidation::validate(draft, inspection);
    } catch (const LocalError&) {
        throw LocalError("The backup version or document evidence is inconsistent.");
    }
}

ProjectArchive ProjectArchive::fromJson(const json::ObjectReader& reader) {
    return {reader.required<std::int64_t>("schemaVersion"), reader.required<Date>("createdAt"),
            reader.required<LocalProject>("project")};
}

json::OrderedValue ProjectArchive::toJson() const {
    return json::ObjectWriter()
        .add("schemaVersion", schemaVersion)
        .add("createdAt", createdAt)
        .add("project", project)
        .take();
}

} // namespace pelorin
