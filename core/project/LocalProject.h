#pragma once

#include "core/base/Bytes.h"
#include "core/base/Date.h"
#include "core/base/Shared.h"
#include "core/base/Uuid.h"
#include "core/evidence/AccessibilityStatementDraft.h"
#include "core/evidence/ValidationEvidence.h"
#include "core/json/Json.h"
#include "core/model/ActiveWorkRecord.h"
#include "core/model/AgentActivity.h"
#include "core/model/LocalTranscript.h"
#include "core/model/PDFEdits.h"
#include "core/model/TaggingNote.h"
#include "core/model/TypedEditRecovery.h"
#include "core/project/ProjectHandoff.h"
#include "core/project/ProjectMigrationRecord.h"
#include "core/project/ProjectRecords.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace pelorin {

struct PDFInspection;

// One document project: the original PDF and the engine's inspection of it, the repair draft
// with its undo and redo history, the last checked output (candidate) with its evidence, and
// everything else kept about the document. A plain value: copies share the PDF bytes, the
// inspections and the drafts of the history, so a copy costs little whatever the history holds.
struct LocalProject {
    static constexpr std::int64_t currentSchema = 2;
    static constexpr std::size_t undoLimit = 40;

    std::int64_t schemaVersion = currentSchema;
    Uuid id;
    std::string filename;
    SharedBytes original;
    Shared<PDFInspection> inspection;
    PDFEdits edits;
    std::vector<Shared<PDFEdits>> undo; // oldest first
    std::vector<Shared<PDFEdits>> redo; // the most recently undone last
    std::optional<SharedBytes> candidate;
    std::optional<ValidationEvidence> evidence;
    std::optional<LocalTranscript> transcript;
    Date modifiedAt;
    std::uint64_t revision = 0;
    std::optional<std::vector<AgentActivity>> agentActivity;
    std::optional<std::vector<ProjectCheckpoint>> checkpoints;
    std::optional<ProjectHandoff> handoff;
    std::optional<DerivedProject> derivedFrom;
    std::optional<std::vector<std::string>> dismissedGraphics;
    std::optional<std::vector<std::string>> setAsideAdvisories;
    std::optional<std::map<std::string, TaggingNote>> taggingNotes;
    std::optional<Date> archivedAt;
    std::optional<ProjectMigrationRecord> migration;
    std::optional<AccessibilityStatementDraft> statementDraft;
    std::optional<TypedEditRecovery> typedRecovery;
    std::optional<ActiveWorkRecord> activeWork;
    std::optional<ClearedResult> clearedResult;

    // A new project with a new identity, the empty draft and no history. Checks nothing.
    static LocalProject make(std::string filename, SharedBytes original, PDFInspection inspection,
                             const Clock& clock = SystemClock::shared());

    // Makes `draft` the current draft: the old one goes to the undo history (at most 40 kept),
    // redo is emptied, and the checked output follows the draft it was made from. An equal draft
    // changes nothing at all. The draft is taken by value, so it may be one the history holds.
    void change(PDFEdits draft, const Clock& clock = SystemClock::shared());
    // Goes back or forward one draft; nothing happens when there is none.
    void undoChange(const Clock& clock = SystemClock::shared());
    void redoChange(const Clock& clock = SystemClock::shared());

    // Keeps a named snapshot of the current draft, or throws LocalError.
    void addCheckpoint(const std::string& name, const Clock& clock = SystemClock::shared());
    // Makes the checkpoint's draft current through `change`, or throws LocalError.
    void restoreCheckpoint(const Uuid& checkpoint, const Clock& clock = SystemClock::shared());

    // Store or drop the typed-edit snapshot; nothing else changes, not even the revision.
    void recordTypedRecovery(TypedEditRecovery recovery) { typedRecovery = std::move(recovery); }
    void clearTypedRecovery() { typedRecovery.reset(); }

    // Counts one change: the revision grows by one (it stays at its maximum rather than wrap to
    // zero, which would make every later save look stale) and the modification time is now.
    void countRevision(const Clock& clock = SystemClock::shared());
    // The revision after `revision`: one more, but never past the maximum.
    static std::uint64_t nextRevision(std::uint64_t revision);

    // Gives the project a new name: trimmed, 1 to 200 characters, without "/" or ":" (else
    // LocalError), with ".pdf" appended unless it ends so in any case. Counts one change.
    void rename(const std::string& name, const Clock& clock = SystemClock::shared());
    // Archives the project (now) or brings it back; one more revision, the same modification time.
    void setArchived(bool archived, const Clock& clock = SystemClock::shared());

    static LocalProject fromJson(const json::ObjectReader& reader);
    json::OrderedValue toJson() const;

private:
    void moveTo(PDFEdits target, const Clock& clock);
};

} // namespace pelorin
