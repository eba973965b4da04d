#pragma once

namespace pelorin {

class DocumentModel;

// The inspector's typed but not yet applied fields, as the main window's hooks reach them: they
// are committed to the draft before the model opens, validates or quits, and kept for recovery
// on every periodic cycle.
class TypedEdits {
public:
    virtual ~TypedEdits() = default;
    // Commits the typed fields of the current element when they differ from the draft.
    virtual void savePending(DocumentModel& editor) = 0;
    // Records the typed fields for recovery after an interrupted run, or discards that record.
    virtual void autosave(DocumentModel& editor) = 0;
};

} // namespace pelorin
