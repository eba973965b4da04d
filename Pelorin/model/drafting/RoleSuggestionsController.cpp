/*
 * Works on a fixed copy of the plan and turns model answers into proposals, which stay apart from
 * that plan until they are applied. run splits the candidates into batches, request sends one to
 * the executor, and received checks the answer and requests the next, so batches follow each other
 * without a loop. Completion, failure and cancellation all end in finish, which raises the
 * generation number so that a late answer is ignored. Changing the scope discards the proposals,
 * and apply builds and validates a new plan before handing it over.
 */
#include "Pelorin/model/drafting/RoleSuggestionsController.h"

#include "core/base/CancellationError.h"
#include "core/base/LocalError.h"
#include "core/bridge/CancellationFlag.h"
#include "core/recognition/LocalSuggestionModel.h"
#include "core/structure/ContentItemQueries.h"
#include "core/structure/StructurePlan.h"

#include <algorithm>
#include <utility>

namespace pelorin {

namespace {

// Shown for failures that carry no sentence of their own, that is, neither a cancellation nor a
// LocalError.
constexpr const char* roleModelFailure =
    "The on-device model could not produce a usable proposal. It may be unavailable, lack "
    "language support, or have reached its context limit. Your draft is unchanged.";

bool suggestionRole(const std::string& role) {
    const auto& roles = LocalSuggestions::roles();
    return std::find(roles.begin(), roles.end(), role) != roles.end();
}

} // namespace

// The review notes are computed from the members plan_ and inspection_, because the parameters of
// those names have been moved from by then. This relies on both being declared before notes_ in
// the class. The edits serve this one calculation and are not kept.
RoleSuggestionsController::RoleSuggestionsController(std::vector<StructureItem> plan,
                                                     Shared<PDFInspection> inspection,
                                                     PDFEdits edits, ElementLabel label,
                                                     EditingAllowed canEdit, PlanReceiver apply,
                                                     LanguageModelBackend& model,
                                                     Executor& executor, QObject* parent)
    : QObject(parent), plan_(std::move(plan)), inspection_(std::move(inspection)),
      label_(std::move(label)), canEdit_(std::move(canEdit)), apply_(std::move(apply)),
      model_(model), executor_(executor),
      notes_(LocalSuggestions::reviewNotes(plan_, *inspection_, edits)) {
    // try_emplace keeps the first page seen for an id, so a repeated id does not replace it.
    visitAllContentItems(*inspection_, [this](const PDFContentItem& item) {
        contentPages_.try_emplace(item.id, item.page);
    });
    for (const PDFNode& node : inspection_->nodes)
        nodePages_.try_emplace(node.id, node.page);
    readGate();
}

// Detached work may still be running. It holds shared ownership of the flag and the mutex, so both
// outlive the controller, but it refers to the model directly, which must therefore outlive that
// work.
RoleSuggestionsController::~RoleSuggestionsController() {
    if (cancellation_)
        cancellation_->cancel();
}

void RoleSuggestionsController::readGate() {
    // A local reference lets the background task capture the model alone and not the controller.
    LanguageModelBackend& model = model_;
    await(
        detached(executor_, [&model] { return unavailableSentence(model.availability()); }), this,
        [this](std::optional<std::string> gate) {
            gate_ = std::move(gate);
            gateKnown_ = true;
            emit changed();
        },
        [this](const std::exception_ptr&) {
            // A failed query counts as an unavailable model. The gate becomes known either way, so
            // the sheet does not wait for an answer that will not come.
            gate_ = unavailableSentence(LanguageModelAvailability::unavailable);
            gateKnown_ = true;
            emit changed();
        });
}

std::int64_t RoleSuggestionsController::pageCount() const {
    // setPage clamps between 1 and this value, and std::clamp requires that the upper bound is not
    // below the lower one, even for a count of 0.
    return std::max<std::int64_t>(1, inspection_->pageCount);
}

// One piece of content on the page is enough, so an element with content on pages 2 and 3 belongs
// to both. If no content matches, the page of the node with the element's id decides; a node
// without a page matches none.
bool RoleSuggestionsController::onPage(const StructureItem& item) const {
    for (const std::string& id : item.content) {
        const auto found = contentPages_.find(id);
        if (found != contentPages_.end() && found->second == page_)
            return true;
    }
    const auto node = nodePages_.find(item.id);
    return node != nodePages_.end() && node->second == page_;
}

std::vector<StructureItem> RoleSuggestionsController::candidates() const {
    std::vector<StructureItem> found;
    for (const StructureItem& item : plan_) {
        // Tested before adding, so the list stops exactly at the limit and later elements of the
        // plan are left out of the run.
        if (found.size() == LocalSuggestions::maximumElements)
            break;
        if (suggestionRole(item.role) && !label_(item).empty() && (wholeDocument_ || onPage(item)))
            found.push_back(item);
    }
    return found;
}

// The pointer stays valid as long as the controller, since plan_ is not modified after
// construction.
const StructureItem* RoleSuggestionsController::element(const std::string& id) const {
    const auto found = std::find_if(plan_.begin(), plan_.end(),
                                    [&id](const StructureItem& item) { return item.id == id; });
    return found == plan_.end() ? nullptr : &*found;
}

bool RoleSuggestionsController::canRun() const {
    return !running_ && gateKnown_ && !gate_ && canEdit_() && !candidates().empty();
}

bool RoleSuggestionsController::canApply() const {
    return !running_ && !selected_.empty() && canEdit_();
}

std::string RoleSuggestionsController::progressText() const {
    // The batch in progress is one past the finished ones: with 1 of 5 finished this reads batch 2
    // of 5. Both limits keep the numbers sensible at the ends, giving 1 of 1 before the batches
    // are known and 5 of 5 once all have finished.
    const std::size_t total = std::max<std::size_t>(1, total_);
    return "Reviewing batch " + std::to_string(std::min(completed_ + 1, total)) + " of " +
           std::to_string(total) + "\u2026";
}

void RoleSuggestionsController::clearRun() {
    proposals_.clear();
    selected_.clear();
    message_.reset();
}

void RoleSuggestionsController::setPage(std::int64_t page) {
    // Clamped before the comparison, so asking for page 99 of 12 while on page 12 changes nothing
    // and keeps the proposals.
    page = std::clamp<std::int64_t>(page, 1, pageCount());
    if (running_ || page == page_)
        return;
    page_ = page;
    clearRun();
    emit changed();
}

void RoleSuggestionsController::setWholeDocument(bool wholeDocument) {
    if (running_ || wholeDocument == wholeDocument_)
        return;
    wholeDocument_ = wholeDocument;
    clearRun();
    emit changed();
}

void RoleSuggestionsController::setSelected(const std::string& elementID, bool on) {
    const bool changedSelection =
        on ? selected_.insert(elementID).second : selected_.erase(elementID) > 0;
    if (changedSelection)
        emit changed();
}

void RoleSuggestionsController::run() {
    const std::vector<StructureItem> chosen = candidates();
    if (running_ || !canEdit_() || chosen.empty())
        return;
    running_ = true;
    clearRun();
    completed_ = 0;
    total_ = 0;
    ++generation_;
    // Each run needs its own flag: a cancelled one stays cancelled, and an earlier request may
    // still hold it.
    cancellation_ = std::make_shared<CancellationFlag>();
    std::vector<LocalSuggestions::Input> inputs;
    inputs.reserve(chosen.size());
    for (const StructureItem& item : chosen)
        inputs.emplace_back(item.id, item.role, label_(item));
    try {
        // Splitting can refuse the input. running_ is already set, so the error goes through
        // finish, which clears it again.
        batches_ = LocalSuggestions::batches(inputs);
    } catch (const LocalError& error) {
        finish(error.sentence());
        return;
    }
    total_ = batches_.size();
    emit changed();
    request(0);
}

void RoleSuggestionsController::request(std::size_t batch) {
    if (cancellation_->isCancelled()) {
        finish(cancelledSentence);
        return;
    }
    std::string text;
    try {
        text = LocalSuggestions::encoded(batches_[batch]);
    } catch (const LocalError& error) {
        finish(error.sentence());
        return;
    }
    LanguageModelBackend& model = model_;
    // Captured by value, so the callbacks can tell whether the run that asked is still the current
    // one.
    const std::uint64_t generation = generation_;
    await(
        detached(executor_,
                 [&model, flag = cancellation_, requests = requests_, text = std::move(text)] {
                     // Taken on the executor, so waiting for an earlier request blocks that task
                     // and not the GUI thread.
                     const std::lock_guard oneAtATime(*requests);
                     // A request cancelled while it waited is never sent.
                     flag->check();
                     return LocalSuggestionModel::suggest(model, text, *flag);
                 }),
        this,
        [this, generation, batch](const std::vector<LocalRoleSuggestion>& answer) {
            if (generation == generation_ && running_)
                received(batch, answer);
        },
        [this, generation](const std::exception_ptr& failure) {
            if (generation == generation_ && running_)
                failed(failure);
        });
}

void RoleSuggestionsController::received(std::size_t batch,
                                         const std::vector<LocalRoleSuggestion>& answer) {
    if (cancellation_->isCancelled()) {
        finish(cancelledSentence);
        return;
    }
    if (answer.size() > static_cast<std::size_t>(LocalSuggestionModel::maximumProposals)) {
        finish(tooManySentence);
        return;
    }
    // Limited to the ids of this batch, so an answer cannot propose a change for an element it was
    // not asked about.
    std::set<std::string, std::less<>> allowed;
    for (const LocalSuggestions::Input& input : batches_[batch])
        allowed.insert(input.elementID());
    try {
        // Called for its checks alone; the resulting plan is dropped. A LocalError ends the run
        // before anything from this answer is added, while proposals of earlier batches remain.
        LocalSuggestions::applying(answer, plan_, allowed);
    } catch (const LocalError& error) {
        finish(error.sentence());
        return;
    }
    for (const LocalRoleSuggestion& proposal : answer) {
        const StructureItem* item = element(proposal.elementID);
        // A proposal that repeats the element's present role is no change and is not listed for
        // review.
        if (item && item->role != proposal.role)
            proposals_.push_back(proposal);
    }
    ++completed_;
    // The count of finished batches is also the index of the next: with 3 batches, finishing batch
    // 0 requests batch 1, and finishing batch 2 makes the count 3 and ends the run. request looks
    // at the flag first, so a cancel made while this signal is delivered sends nothing more.
    if (completed_ < total_) {
        emit changed();
        request(completed_);
        return;
    }
    finish(proposals_.empty() ? noChangesSentence : reviewSentence);
}

// The exception is rethrown so that its type can choose the sentence.
void RoleSuggestionsController::failed(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const CancellationError&) {
        finish(cancelledSentence);
    } catch (const LocalError& error) {
        finish(error.sentence());
    } catch (...) {
        finish(roleModelFailure);
    }
}

void RoleSuggestionsController::finish(std::string message) {
    running_ = false;
    // Outdates the callbacks of the run just ended. The proposals are left alone, which keeps
    // finished batches open to review after a failure or a cancel.
    ++generation_;
    message_ = std::move(message);
    emit changed();
}

void RoleSuggestionsController::cancel() {
    if (cancellation_)
        cancellation_->cancel();
    // Ends the run at once without waiting for the model. The request may still hold the mutex,
    // and a new run's first request then waits for it.
    if (running_)
        finish(cancelledSentence);
}

bool RoleSuggestionsController::apply() {
    try {
        if (!canEdit_())
            throw LocalError(editingUnavailableSentence);
        std::vector<LocalRoleSuggestion> chosen;
        for (const LocalRoleSuggestion& proposal : proposals_)
            if (selected_.contains(proposal.elementID))
                chosen.push_back(proposal);
        std::set<std::string, std::less<>> allowed;
        // Rebuilt from the whole current scope, since the chosen proposals can come from several
        // batches.
        for (const StructureItem& item : candidates())
            allowed.insert(item.id);
        std::vector<StructureItem> next = LocalSuggestions::applying(chosen, plan_, allowed);
        // Validated before the hand-over, so a plan that breaks the structure rules becomes a
        // message and the receiver is not called.
        StructurePlan::validate(next, *inspection_);
        apply_(std::move(next));
        return true;
    } catch (const LocalError& error) {
        message_ = error.sentence();
        emit changed();
        return false;
    }
}

} // namespace pelorin
