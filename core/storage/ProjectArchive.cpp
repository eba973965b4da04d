#include "core/storage/ProjectArchive.h"

#include "core/base/Hashing.h"
#include "core/base/LocalError.h"
#include "core/model/PDFInspection.h"
#include "core/structure/DraftValidation.h"

namespace pelorin {

namespace {

constexpr const char* inconsistentBackup =
    "The backup version or document evidence is inconsistent.";

bool fitsInspection(const PDFEdits& draft, const PDFInspection& inspection) {
    try {
        DraftValidation::validate(draft, inspection);
        return true;
    } catch (const LocalError&) {
        return false;
    }
}

} // namespace

ProjectArchive ProjectArchive::make(LocalProject project, const Clock& clock) {
    return {1, clock.now(), std::move(project)};
}

ReinspectedProject ProjectArchive::restored(const PDFInspection& inspection,
                                            const std::string& packageSHA256,
                                            const Clock& clock) const {
    if (sha256(project.original.view()) != inspection.sha256) {
        throw LocalError("The restored PDF identity could not be verified.");
    }
    ReinspectedProject reinspected = ReinspectedProject::of(project, inspection);
    if (!fitsInspection(project.edits, inspection)) {
        // A draft made on an earlier engine's reading fits once carried over to this one's; the
        // same engine reads the same PDF alike, so there a misfit is the backup's own.
        const PDFInspection& archived = *project.inspection;
        if (archived.engineVersion == inspection.engineVersion ||
            !fitsInspection(project.edits, archived))
            throw LocalError(inconsistentBackup);
        checkDraft(reinspected.project.edits, inspection);
    }
    LocalProject& restored = reinspected.project;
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
    return reinspected;
}

void ProjectArchive::checkDraft(const PDFEdits& draft, const PDFInspection& inspection) {
    if (!fitsInspection(draft, inspection))
        throw LocalError(inconsistentBackup);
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
