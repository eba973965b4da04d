// The draft history of a project: change, undo, redo and checkpoints. A checked output and its
// evidence belong to the exact draft they were made from: a change sets them aside, and coming
// back to that draft brings them back without a new validation.

#include "core/base/LocalError.h"
#include "core/base/Text.h"
#include "core/project/LocalProject.h"

#include <algorithm>
#include <utility>

namespace pelorin {

namespace {

constexpr const char* checkpointLimitSentence =
    "Use a name of 1\u2013120 characters. A project can keep 20 checkpoints.";
constexpr const char* checkpointMissingSentence = "That checkpoint is not in this project.";

} // namespace

void LocalProject::change(PDFEdits draft, const Clock& clock) {
    if (draft == edits)
        return;
    undo.push_back(edits);
    if (undo.size() > undoLimit) {
        undo.erase(undo.begin(), undo.end() - static_cast<std::ptrdiff_t>(undoLimit));
    }
    redo.clear();
    moveTo(std::move(draft), clock);
}

void LocalProject::undoChange(const Clock& clock) {
    if (undo.empty())
        return;
    PDFEdits target = *undo.back();
    undo.pop_back();
    redo.push_back(edits);
    moveTo(std::move(target), clock);
}

void LocalProject::redoChange(const Clock& clock) {
    if (redo.empty())
        return;
    PDFEdits target = *redo.back();
    redo.pop_back();
    undo.push_back(edits);
    moveTo(std::move(target), clock);
}

void LocalProject::moveTo(PDFEdits target, const Clock& clock) {
    // The current draft's result takes the parking place; what was parked there (P) may still
    // belong to the target draft.
    const bool parksCurrent = candidate && evidence;
    std::optional<ClearedResult> displaced;
    if (parksCurrent) {
        displaced = std::exchange(
            clearedResult, ClearedResult{edits, std::move(*candidate), std::move(*evidence)});
    }
    edits = std::move(target);
    candidate.reset();
    evidence.reset();
    countRevision(clock);
    std::optional<ClearedResult>& previous = parksCurrent ? displaced : clearedResult;
    if (previous && previous->edits == edits) {
        candidate = std::move(previous->candidate);
        evidence = std::move(previous->evidence);
        previous.reset();
        if (clearedResult && clearedResult->edits == edits)
            clearedResult.reset();
    }
}

void LocalProject::addCheckpoint(const std::string& name, const Clock& clock) {
    const std::string trimmed = Text::trim(name);
    const std::size_t count = checkpoints ? checkpoints->size() : 0;
    if (trimmed.empty() || Text::graphemeCount(trimmed) > ProjectCheckpoint::nameLimit ||
        count >= ProjectCheckpoint::countLimit) {
        throw LocalError(checkpointLimitSentence);
    }
    if (!checkpoints)
        checkpoints.emplace();
    checkpoints->push_back({Uuid::random(), trimmed, clock.now(), edits});
    countRevision(clock);
}

void LocalProject::restoreCheckpoint(const Uuid& checkpoint, const Clock& clock) {
    if (checkpoints) {
        const auto found = std::find_if(checkpoints->begin(), checkpoints->end(),
                                        [&](const auto& kept) { return kept.id == checkpoint; });
        if (found != checkpoints->end()) {
            change(found->edits, clock);
            return;
        }
    }
    throw LocalError(checkpointMissingSentence);
}

} // namespace pelorin
