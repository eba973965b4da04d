/*
 * Edits one accessibility statement draft in memory and passes it to the host for storing or
 * export. `load()` has to come first: without a draft the field setters do nothing and the form
 * stays hidden. Edits, a refreshed draft and a person's conformance statement change just the copy
 * held here until `save()` hands it over. Export and closing both save first, and a refused save
 * stops them and leaves its message in the shared error.
 */
#include "Pelorin/model/review/StatementWorkspaceModel.h"

#include "Pelorin/model/review/ReviewHost.h"
#include "Pelorin/model/shell/ShortDateTime.h"
#include "core/base/LocalError.h"
#include "core/evidence/ReviewCatalog.h"

namespace pelorin {

StatementWorkspaceModel::StatementWorkspaceModel(ReviewHost& host, QObject* parent)
    : QObject(parent), host_(host) {
    host_.watch(*this, [this] { emit changed(); });
}

void StatementWorkspaceModel::load() {
    const std::optional<LocalProject>& project = host_.project();
    if (project && project->evidence) {
        // A stored draft is preferred over a new one built from the evidence. Calling this again
        // replaces unsaved edits; without evidence the draft in memory stays as it was.
        draft_ = project->statementDraft
                     ? *project->statementDraft
                     : AccessibilityStatementDraft::create(*project->evidence, project->filename);
    }
    emit changed();
}

const ValidationEvidence* StatementWorkspaceModel::evidence() const {
    const std::optional<LocalProject>& project = host_.project();
    if (!project || !project->evidence)
        return nullptr;
    return &*project->evidence;
}

bool StatementWorkspaceModel::showsForm() const {
    return draft_ && evidence();
}

bool StatementWorkspaceModel::stale() const {
    const ValidationEvidence* current = evidence();
    return draft_ && current && !draft_->isCurrent(*current);
}

namespace {

// The wording field `which` of a draft, for reading or writing.
template <class Draft> auto& wordingOf(Draft& draft, StatementWorkspaceModel::Field which) {
    using Field = StatementWorkspaceModel::Field;
    // `Draft` is deduced as const for `field()` and as mutable for `setField()`, so one switch
    // serves both. The last case leaves the switch so that the function ends in a return on every
    // path.
    switch (which) {
    case Field::title:
        return draft.title;
    case Field::organization:
        return draft.organization;
    case Field::contact:
        return draft.contact;
    case Field::scope:
        return draft.scope;
    case Field::knownIssues:
        return draft.knownIssues;
    case Field::additionalNotes:
        break;
    }
    return draft.additionalNotes;
}

} // namespace

const std::string& StatementWorkspaceModel::field(Field which) const {
    // Static, because the caller receives a reference that must outlive this call.
    static const std::string none;
    return draft_ ? wordingOf(*draft_, which) : none;
}

void StatementWorkspaceModel::setField(Field which, std::string text) {
    if (!draft_)
        return;
    wordingOf(*draft_, which) = std::move(text);
    emit changed();
}

void StatementWorkspaceModel::useForCurrentVersion() {
    const ValidationEvidence* current = evidence();
    if (!draft_ || !current)
        return;
    draft_ = draft_->refreshed(*current);
    emit changed();
}

const PersonConformanceStatement* StatementWorkspaceModel::personStatement() const {
    // A statement on a stale draft is hidden, not deleted; `removePersonStatement()` is what
    // clears it.
    if (!draft_ || !draft_->personStatement || stale())
        return nullptr;
    return &*draft_->personStatement;
}

std::string StatementWorkspaceModel::personStatementLine() const {
    const PersonConformanceStatement* statement = personStatement();
    if (!statement)
        return {};
    return "Recorded by " + statement->person + " on " + shortDateTime(statement->recordedAt);
}

void StatementWorkspaceModel::removePersonStatement() {
    if (!draft_)
        return;
    draft_->personStatement.reset();
    emit changed();
}

void StatementWorkspaceModel::setClaimText(std::string text) {
    claimText_ = std::move(text);
    emit changed();
}

void StatementWorkspaceModel::setClaimPerson(std::string text) {
    claimPerson_ = std::move(text);
    emit changed();
}

bool StatementWorkspaceModel::canRecordClaim() const {
    return !claimText_.empty() && !claimPerson_.empty();
}

void StatementWorkspaceModel::recordClaim() {
    const ValidationEvidence* current = evidence();
    if (!current)
        return;
    if (draft_) {
        try {
            // The output hash ties the claim to the checked output. If `create()` throws, the
            // assignment does not happen: an earlier statement and the typed text both remain.
            draft_->personStatement =
                PersonConformanceStatement::create(claimText_, claimPerson_, current->outputSHA256);
        } catch (const LocalError& refused) {
            error_ = refused.what();
            emit changed();
            return;
        }
    }
    claimText_.clear();
    error_.reset();
    emit changed();
}

std::vector<std::string> StatementWorkspaceModel::openItems() const {
    std::vector<std::string> titles;
    if (const ValidationEvidence* current = evidence()) {
        for (const StatementItem& item : AccessibilityStatementDraft::items(*current)) {
            if (item.isOpen())
                titles.push_back(item.title);
        }
    }
    return titles;
}

std::string StatementWorkspaceModel::leftOpenText() const {
    return std::to_string(openItems().size()) + " of " + std::to_string(ReviewCatalog::count) +
           " review items have no resolved result and are listed as open in the draft.";
}

bool StatementWorkspaceModel::save() {
    // With no draft there is nothing to lose, so the answer is true and `close()` can go ahead.
    if (!draft_)
        return true;
    try {
        host_.saveStatementDraft(*draft_);
        error_.reset();
    } catch (const LocalError& refused) {
        error_ = refused.what();
    }
    emit changed();
    // The error is cleared only after the host accepted the draft, so an empty error here means it
    // was stored.
    return !error_;
}

void StatementWorkspaceModel::exportHTML() {
    save();
    // The draft is tested as well because `save()` also succeeds without one, and the error
    // because its return value is not used here.
    if (draft_ && !error_)
        host_.exportStatement(*draft_);
}

void StatementWorkspaceModel::close() {
    if (save()) {
        emit closeRequested();
        return;
    }
    // The sheet stays open after a failed save until the person chooses `discardChanges()`, which
    // closes without saving again, or `keepEditing()`.
    confirmingDiscard_ = true;
    emit changed();
}

void StatementWorkspaceModel::discardChanges() {
    confirmingDiscard_ = false;
    emit closeRequested();
}

void StatementWorkspaceModel::keepEditing() {
    confirmingDiscard_ = false;
    emit changed();
}

} // namespace pelorin
