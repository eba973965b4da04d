/*
 * Answers what the review sheet shows and carries out its actions on the document behind the host.
 * Questions start from the host's current validation evidence and give an empty or default answer
 * when there is none. Changing the selection stores the typed status and notes of the criterion
 * being left, then loads the fields of the next one. Recording and signing off go through the
 * host, and the outcome is read back from the evidence or from a caught error. The emitted signal
 * carries no detail, so a listener has to ask again for what it shows.
 */
#include "Pelorin/model/review/ReviewWorkspaceModel.h"

#include "Pelorin/model/review/ReviewHost.h"
#include "Pelorin/model/shell/ShortDateTime.h"
#include "core/base/LocalError.h"
#include "core/base/LocalizedSearch.h"
#include "core/evidence/ReviewCatalog.h"

#include <algorithm>

namespace pelorin {

namespace {

// "Not applicable" must stay the last entry: `statusOptions()` removes it by position for required
// criteria.
constexpr ReviewWorkspaceModel::StatusOption reviewStatusOptions[] = {
    {"Needs investigation", "cannot-tell"},
    {"Pass: evidence recorded", "pass"},
    {"Fail: repair required", "fail"},
    {"Not applicable: reason required", "not-applicable"},
};

// The reference a typed result is compared with: the record's, or the editor's initial values.
ReviewWorkspaceModel::Typed recordedValues(const ReviewRecord* record) {
    // Without a record the reference equals an untouched editor, so merely visiting an unreviewed
    // criterion does not count as typing.
    if (!record)
        return {ReviewWorkspaceModel::initialStatus, ""};
    return {record->status, record->notes};
}

} // namespace

ReviewWorkspaceModel::ReviewWorkspaceModel(ReviewHost& host, std::string locale, QObject* parent)
    : QObject(parent), host_(host), locale_(std::move(locale)),
      selected_(ReviewCatalog::criteria.front().id) {
    // A host change is passed on without calling `refresh()`, so text being typed survives a
    // change of the project or the busy state.
    host_.watch(*this, [this] { emit changed(); });
}

void ReviewWorkspaceModel::start() {
    refresh();
    emit changed();
}

// The pointer leads into the host's own project. Fetch it again after a host call that may change
// the project instead of keeping it.
const ValidationEvidence* ReviewWorkspaceModel::evidence() const {
    const std::optional<LocalProject>& project = host_.project();
    if (!project || !project->evidence)
        return nullptr;
    return &*project->evidence;
}

std::optional<ReviewGate> ReviewWorkspaceModel::gate() const {
    if (const ValidationEvidence* current = evidence())
        return current->reviewGate();
    return std::nullopt;
}

const ReviewCriterion& ReviewWorkspaceModel::criterion() const {
    if (const ReviewCriterion* found = ReviewCatalog::find(selected_))
        return *found;
    return ReviewCatalog::criteria.front();
}

const ReviewRecord* ReviewWorkspaceModel::record(std::string_view criterionID) const {
    const ValidationEvidence* current = evidence();
    if (!current)
        return nullptr;
    const auto& reviews = current->reviews;
    // The search runs from the back, so when a criterion was recorded twice the later entry in the
    // list wins.
    auto last = std::find_if(reviews.rbegin(), reviews.rend(), [&](const ReviewRecord& record) {
        return record.criterionID == criterionID;
    });
    return last == reviews.rend() ? nullptr : &*last;
}

std::optional<std::string> ReviewWorkspaceModel::summary() const {
    const std::optional<ReviewGate> current = gate();
    if (!current)
        return std::nullopt;
    return std::to_string(current->completed) + " of " + std::to_string(ReviewCatalog::count) +
           " recorded";
}

std::string ReviewWorkspaceModel::gateTitle() const {
    const std::optional<ReviewGate> current = gate();
    return std::string(current ? current->title() : ReviewGate::workRemainsTitle);
}

int ReviewWorkspaceModel::summaryBottomSpace() const {
    const ValidationEvidence* current = evidence();
    return current && current->pdfa ? 6 : 14;
}

std::optional<std::string> ReviewWorkspaceModel::pdfaLine() const {
    const ValidationEvidence* current = evidence();
    // Comparing the hashes keeps a PDF/A result for a different output from being shown beside
    // this one.
    if (!current || !current->pdfa || current->pdfa->outputSHA256 != current->outputSHA256)
        return std::nullopt;
    return current->pdfa->statement();
}

bool ReviewWorkspaceModel::canOpenStatement() const {
    return !host_.busy() && !host_.agentControlEnabled();
}

const std::vector<const ReviewCriterion*>& ReviewWorkspaceModel::visibleCriteria() const {
    // The catalogue is fixed, so the rows change only with the search text.
    if (filtered_ && filtered_->first == search_)
        return filtered_->second;
    std::vector<const ReviewCriterion*> shown;
    for (const ReviewCriterion& item : ReviewCatalog::criteria) {
        // Title and category are joined by a space, so a search matches either of them, or text
        // that runs from the end of the title into the category.
        const std::string searched = std::string(item.title) + " " + std::string(item.category);
        if (localizedCaseInsensitiveContains(searched, search_, locale_.c_str()))
            shown.push_back(&item);
    }
    filtered_.emplace(search_, std::move(shown));
    return filtered_->second;
}

std::string ReviewWorkspaceModel::rowCaption(const ReviewCriterion& item) const {
    std::string result = notReviewed;
    if (const ReviewRecord* last = record(item.id)) {
        result = last->status;
        // Works on a copy, so the stored code keeps its hyphens: "cannot-tell" is shown as "cannot
        // tell".
        std::replace(result.begin(), result.end(), '-', ' ');
    }
    return std::string(item.category) + " \u00B7 " + result;
}

std::vector<ReviewWorkspaceModel::StatusOption> ReviewWorkspaceModel::statusOptions() const {
    std::vector<StatusOption> options(std::begin(reviewStatusOptions),
                                      std::end(reviewStatusOptions));
    // A required criterion cannot be set aside as not applicable, which leaves three of the four
    // choices.
    if (criterion().required)
        options.pop_back();
    return options;
}

bool ReviewWorkspaceModel::canRecord() const {
    return !host_.busy() && !host_.agentControlEnabled();
}

std::optional<std::string> ReviewWorkspaceModel::lastRecordedLine() const {
    const ReviewRecord* last = record(selected_);
    if (!last)
        return std::nullopt;
    return "Last recorded by " + last->reviewer + " on " + shortDateTime(last->recordedAt) +
           ".\nMethod: " + last->method;
}

std::optional<std::string> ReviewWorkspaceModel::outputHashLine() const {
    const ValidationEvidence* current = evidence();
    if (!current)
        return std::nullopt;
    return "Output SHA-256\n" + current->outputSHA256;
}

std::vector<AgentObservation> ReviewWorkspaceModel::observations() const {
    std::vector<AgentObservation> listed;
    const ValidationEvidence* current = evidence();
    if (!current || !current->agentObservations)
        return listed;
    for (const AgentObservation& observation : *current->agentObservations) {
        // Observations made on another output are left out, even when they concern the selected
        // criterion.
        if (observation.criterionID == selected_ &&
            observation.outputSHA256 == current->outputSHA256)
            listed.push_back(observation);
    }
    return listed;
}

std::string ReviewWorkspaceModel::observationsTitle() const {
    return "Agent observations (" + std::to_string(observations().size()) + ")";
}

std::string ReviewWorkspaceModel::observationCaption(const AgentObservation& observation) {
    return observation.client + " \u00B7 " + shortDateTime(observation.date);
}

bool ReviewWorkspaceModel::showsSignOff() const {
    const ValidationEvidence* current = evidence();
    // An existing sign-off of the current output keeps the section visible even when the gate is
    // not ready; `canSignOff()` still asks for the ready gate.
    return current &&
           (current->reviewGate().readyForExpertSignoff() || !current->currentSignOffs().empty());
}

std::vector<std::string> ReviewWorkspaceModel::signOffLabels() const {
    std::vector<std::string> labels;
    if (const ValidationEvidence* current = evidence()) {
        for (const ReviewerSignOff& entry : current->currentSignOffs())
            labels.push_back("Signed off by " + entry.reviewer + ", " + entry.role + ", on " +
                             shortDateTime(entry.recordedAt));
    }
    return labels;
}

bool ReviewWorkspaceModel::canSignOff() const {
    const std::optional<ReviewGate> current = gate();
    return !host_.busy() && !host_.agentControlEnabled() && current &&
           current->readyForExpertSignoff();
}

const std::optional<std::string>& ReviewWorkspaceModel::alert() const {
    return host_.error();
}

void ReviewWorkspaceModel::dismissAlert() {
    // Nothing is emitted here: the sheet learns that the error is gone through the host's change
    // callback.
    host_.setError(std::nullopt);
}

void ReviewWorkspaceModel::setSelected(const std::string& id) {
    // Going on with the same id would let `refresh()` replace the typed reviewer and method with
    // those of the last record and clear the saved mark.
    if (id == selected_)
        return;
    // Has to run before `refresh()`, which overwrites the status and notes that are being kept.
    keepTyped(selected_);
    selected_ = id;
    refresh();
    emit changed();
}

void ReviewWorkspaceModel::setSearch(std::string text) {
    // The rows are not filtered here; `visibleCriteria()` notices the new text when it is next
    // asked.
    search_ = std::move(text);
    emit changed();
}

void ReviewWorkspaceModel::setStatus(std::string code) {
    status_ = std::move(code);
    emit changed();
}

void ReviewWorkspaceModel::setReviewer(std::string text) {
    reviewer_ = std::move(text);
    emit changed();
}

void ReviewWorkspaceModel::setMethod(std::string text) {
    method_ = std::move(text);
    emit changed();
}

void ReviewWorkspaceModel::setNotes(std::string text) {
    notes_ = std::move(text);
    emit changed();
}

void ReviewWorkspaceModel::setSignOffName(std::string text) {
    signOffName_ = std::move(text);
    emit changed();
}

void ReviewWorkspaceModel::setSignOffRole(std::string text) {
    signOffRole_ = std::move(text);
    emit changed();
}

void ReviewWorkspaceModel::setSignOffNotes(std::string text) {
    signOffNotes_ = std::move(text);
    emit changed();
}

void ReviewWorkspaceModel::setStatementShown(bool shown) {
    statement_ = shown;
    emit changed();
}

std::optional<std::size_t> ReviewWorkspaceModel::recordCount() const {
    const ValidationEvidence* current = evidence();
    if (!current)
        return std::nullopt;
    return current->reviews.size();
}

void ReviewWorkspaceModel::recordReview() {
    // The host returns no result, so success is read from the number of records: 4 before and 5
    // after sets `recorded_`, while 4 and 4 after a refusal leaves it false. Typed values kept for
    // this criterion stay in `unrecorded_` until the selection leaves it, when `keepTyped()` finds
    // them equal to the new record and erases them.
    const std::optional<std::size_t> before = recordCount();
    // Whatever the host reports while it records belongs to this action, not to the last one.
    recorded_ = false;
    host_.recordReview(selected_, status_, reviewer_, method_, notes_);
    recorded_ = recordCount() != before;
    emit changed();
}

void ReviewWorkspaceModel::signOff() {
    try {
        host_.recordSignOff(signOffName_, signOffRole_, signOffNotes_);
        // Reached only when the host did not throw. After a refusal the notes stay for another
        // try; name and role stay in both cases.
        signOffNotes_.clear();
    } catch (const LocalError& refused) {
        host_.setError(refused.what());
    }
    emit changed();
}

void ReviewWorkspaceModel::refresh() {
    const ReviewRecord* last = record(selected_);
    // Kept values win over the record, so an unfinished edit comes back when its criterion is
    // selected again.
    if (auto kept = unrecorded_.find(selected_); kept != unrecorded_.end()) {
        status_ = kept->second.status;
        notes_ = kept->second.notes;
    } else {
        const Typed reference = recordedValues(last);
        status_ = reference.status;
        notes_ = reference.notes;
    }
    recorded_ = false;
    // Reviewer and method are not kept per criterion. With a record they come from it, even beside
    // kept status and notes; without one the previous values stay, so a person working down the
    // list need not type them again.
    if (last) {
        reviewer_ = last->reviewer;
        method_ = last->method;
    }
}

void ReviewWorkspaceModel::keepTyped(const std::string& id) {
    const Typed typed{status_, notes_};
    // For a criterion without a record, "cannot-tell" with empty notes equals the reference and is
    // forgotten, while "pass" with empty notes is kept. Typing the recorded values back also
    // removes an earlier entry.
    if (typed != recordedValues(record(id)))
        unrecorded_[id] = typed;
    else
        unrecorded_.erase(id);
}

} // namespace pelorin
