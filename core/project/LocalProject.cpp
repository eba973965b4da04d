/*
 * Creates a project, counts its revisions, renames and archives it, and carries it to and from
 * JSON. A rename goes through countRevision, which raises the revision and stamps the modification
 * time together, while archiving raises the revision alone. Times come from the Clock passed in,
 * so a caller can fix them. The JSON pair covers the whole state, including the draft history and
 * the set-aside result.
 */
#include "core/project/LocalProject.h"

#include "core/base/LocalError.h"
#include "core/base/Text.h"
#include "core/model/PDFInspection.h"

#include <limits>

namespace pelorin {

LocalProject LocalProject::make(std::string filename, SharedBytes original,
                                PDFInspection inspection, const Clock& clock) {
    // The member defaults supply the rest: the current schema number, revision 0, an empty history
    // and no candidate or evidence.
    LocalProject project;
    project.id = Uuid::random();
    project.filename = std::move(filename);
    project.original = std::move(original);
    project.inspection = std::move(inspection);
    project.modifiedAt = clock.now();
    return project;
}

std::uint64_t LocalProject::nextRevision(std::uint64_t revision) {
    // From 7 this gives 8; 18446744073709551615 is returned unchanged.
    return revision == std::numeric_limits<std::uint64_t>::max() ? revision : revision + 1;
}

void LocalProject::countRevision(const Clock& clock) {
    revision = nextRevision(revision);
    modifiedAt = clock.now();
}

LocalProject LocalProject::fromJson(const json::ObjectReader& reader) {
    LocalProject project;
    // The number is kept as read and not compared with currentSchema here, so the default does not
    // hide which schema the JSON named.
    project.schemaVersion = reader.required<std::int64_t>("schemaVersion");
    project.id = reader.required<Uuid>("id");
    project.filename = reader.required<std::string>("filename");
    project.original = reader.required<SharedBytes>("original");
    project.inspection = reader.required<Shared<PDFInspection>>("inspection");
    project.edits = reader.required<PDFEdits>("edits");
    project.undo = reader.required<std::vector<Shared<PDFEdits>>>("undo");
    project.redo = reader.required<std::vector<Shared<PDFEdits>>>("redo");
    project.candidate = reader.optional<SharedBytes>("candidate");
    project.evidence = reader.optional<ValidationEvidence>("evidence");
    project.transcript = reader.optional<LocalTranscript>("transcript");
    project.modifiedAt = reader.required<Date>("modifiedAt");
    project.revision = reader.required<std::uint64_t>("revision");
    project.agentActivity = reader.optional<std::vector<AgentActivity>>("agentActivity");
    project.checkpoints = reader.optional<std::vector<ProjectCheckpoint>>("checkpoints");
    project.handoff = reader.optional<ProjectHandoff>("handoff");
    project.derivedFrom = reader.optional<DerivedProject>("derivedFrom");
    project.dismissedGraphics = reader.optional<std::vector<std::string>>("dismissedGraphics");
    project.setAsideAdvisories = reader.optional<std::vector<std::string>>("setAsideAdvisories");
    project.taggingNotes = reader.optional<std::map<std::string, TaggingNote>>("taggingNotes");
    project.archivedAt = reader.optional<Date>("archivedAt");
    project.migration = reader.optional<ProjectMigrationRecord>("migration");
    project.statementDraft = reader.optional<AccessibilityStatementDraft>("statementDraft");
    project.typedRecovery = reader.optional<TypedEditRecovery>("typedRecovery");
    project.activeWork = reader.optional<ActiveWorkRecord>("activeWork");
    project.clearedResult = reader.optional<ClearedResult>("clearedResult");
    return project;
}

void LocalProject::rename(const std::string& name, const Clock& clock) {
    std::string trimmed = Text::trim(name);
    // Length is counted in graphemes, after trimming and before the extension is added, so a name
    // of 200 characters can be stored with 204. The throw comes before any member is changed, so a
    // refused name leaves the project as it was.
    if (trimmed.empty() || Text::graphemeCount(trimmed) > 200 ||
        trimmed.find_first_of("/:") != std::string::npos) {
        throw LocalError("Use a project name of 1 to 200 characters, without slashes or colons.");
    }
    // The test runs on a lowercased copy, so Report.PDF stays as typed while Report becomes
    // Report.pdf.
    if (!Text::lowercased(trimmed).ends_with(".pdf"))
        trimmed += ".pdf";
    filename = std::move(trimmed);
    countRevision(clock);
}

void LocalProject::setArchived(bool archived, const Clock& clock) {
    // Clearing first covers the way back from the archive; archiving a project that is already
    // archived gives it a new date.
    archivedAt.reset();
    if (archived)
        archivedAt = clock.now();
    // Calls nextRevision directly because countRevision would also overwrite modifiedAt. The
    // revision rises even when the archived state stays the same.
    revision = nextRevision(revision);
}

// Uses the same keys as fromJson; a field added to one must be added to the other, or it is lost
// on a round trip.
json::OrderedValue LocalProject::toJson() const {
    return json::ObjectWriter()
        .add("schemaVersion", schemaVersion)
        .add("id", id)
        .add("filename", filename)
        .add("original", original)
        .add("inspection", inspection)
        .add("edits", edits)
        .add("undo", undo)
        .add("redo", redo)
        .add("candidate", candidate)
        .add("evidence", evidence)
        .add("transcript", transcript)
        .add("modifiedAt", modifiedAt)
        .add("revision", revision)
        .add("agentActivity", agentActivity)
        .add("checkpoints", checkpoints)
        .add("handoff", handoff)
        .add("derivedFrom", derivedFrom)
        .add("dismissedGraphics", dismissedGraphics)
        .add("setAsideAdvisories", setAsideAdvisories)
        .add("taggingNotes", taggingNotes)
        .add("archivedAt", archivedAt)
        .add("migration", migration)
        .add("statementDraft", statementDraft)
        .add("typedRecovery", typedRecovery)
        .add("activeWork", activeWork)
        .add("clearedResult", clearedResult)
        .take();
}

} // namespace pelorin
