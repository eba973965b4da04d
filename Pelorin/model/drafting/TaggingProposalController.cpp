/*
 * Asks the engine for a complete tagging of the document in the background and holds the result as
 * a proposal until it is accepted. generate clears the previous result and starts the work, and
 * finish stores the outcome together with a parent index that depth walks. The list, the counts
 * and the warnings are views of the stored proposal and are empty without one. A generation number
 * and the running flag together make sure that an answer arriving after a cancel is ignored.
 */
#include "Pelorin/model/drafting/TaggingProposalController.h"

#include "core/base/CancellationError.h"
#include "core/base/LocalError.h"
#include "core/bridge/CancellationFlag.h"
#include "core/structure/ContentItemQueries.h"

#include <utility>

namespace pelorin {

namespace {

// A level absent from the map counts as 0, so the summary names each level even when no element
// has it.
std::int64_t taggingCount(const std::map<std::string, std::int64_t>& counts,
                          const std::string& key) {
    const auto found = counts.find(key);
    return found == counts.end() ? 0 : found->second;
}

} // namespace

TaggingProposalController::TaggingProposalController(SharedBytes data,
                                                     Shared<PDFInspection> inspection,
                                                     bool replacesDraft, EditingAllowed canEdit,
                                                     Accept accept, const EngineService& engine,
                                                     Executor& executor, QObject* parent)
    : QObject(parent), data_(std::move(data)), inspection_(std::move(inspection)),
      replacesDraft_(replacesDraft), canEdit_(std::move(canEdit)), accept_(std::move(accept)),
      engine_(engine), executor_(executor) {
    // Texts are gathered once by content id, so text needs no walk over the inspection for each
    // row. The first item with an id wins.
    visitAllContentItems(*inspection_, [this](const PDFContentItem& item) {
        texts_.try_emplace(item.id, item.text);
    });
}

TaggingProposalController::~TaggingProposalController() {
    if (cancellation_)
        cancellation_->cancel();
}

// The pointers lead into the stored proposal and are invalid once generate discards it, so callers
// must ask again after a change.
std::vector<const StructureItem*> TaggingProposalController::shownItems() const {
    std::vector<const StructureItem*> shown;
    if (!proposal_)
        return shown;
    shown.reserve(proposal_->items.size());
    for (const StructureItem& item : proposal_->items) {
        // Notes are looked up only while the filter is on. An item without a note is then hidden,
        // just like one whose note is not flagged.
        const TaggingNote* found = flaggedOnly_ ? note(item.id) : nullptr;
        if (!flaggedOnly_ || (found && found->flagged))
            shown.push_back(&item);
    }
    return shown;
}

std::vector<std::string> TaggingProposalController::warnings() const {
    if (!proposal_)
        return {};
    const auto& all = proposal_->warnings;
    // Limits the copied range to the warnings that exist, so the end iterator below cannot pass
    // the end of a short list.
    const std::size_t shown = std::min(all.size(), shownWarnings);
    return {all.begin(), all.begin() + static_cast<std::ptrdiff_t>(shown)};
}

std::string TaggingProposalController::confidenceCounts() const {
    if (!proposal_)
        return {};
    const auto& counts = proposal_->summary.confidence;
    return std::to_string(taggingCount(counts, "high")) + " high, " +
           std::to_string(taggingCount(counts, "medium")) + " medium, " +
           std::to_string(taggingCount(counts, "low")) + " low";
}

const TaggingNote* TaggingProposalController::note(const std::string& elementID) const {
    if (!proposal_)
        return nullptr;
    const auto found = proposal_->notes.find(elementID);
    return found == proposal_->notes.end() ? nullptr : &found->second;
}

// Counts the steps up to an item without a parent, which has no entry in parents_ and so ends the
// walk. For A over B over C, C starts at 1, finding B's parent A makes it 2, and A is not found,
// so the depth is 2. The limit also ends the walk when parent links form a circle.
int TaggingProposalController::depth(const StructureItem& item) const {
    if (!item.parent)
        return 0;
    int depth = 1;
    auto next = parents_.find(*item.parent);
    while (next != parents_.end() && depth < maximumDepth) {
        ++depth;
        next = parents_.find(next->second);
    }
    return depth;
}

std::string TaggingProposalController::text(const StructureItem& item) const {
    std::string joined;
    for (const std::string& id : item.content) {
        const auto found = texts_.find(id);
        if (found == texts_.end() || found->second.empty())
            continue;
        // The space goes in only between texts that are present, so "A", an empty text and "B"
        // give "A B" with a single space.
        if (!joined.empty())
            joined += ' ';
        joined += found->second;
    }
    return joined;
}

void TaggingProposalController::setFlaggedOnly(bool on) {
    if (flaggedOnly_ == on)
        return;
    flaggedOnly_ = on;
    emit changed();
}

void TaggingProposalController::generate() {
    if (running_ || !canEdit_())
        return;
    running_ = true;
    message_.reset();
    // The old proposal and its parent index go together before the work starts, so accept has
    // nothing to take while a run is in progress.
    proposal_.reset();
    parents_.clear();
    cancellation_ = std::make_shared<CancellationFlag>();
    const std::uint64_t generation = ++generation_;
    emit changed();
    const EngineService& engine = engine_;
    await(
        detached(executor_,
                 [&engine, data = data_, flag = cancellation_] {
                     return engine.proposeTags(data.view(), *flag);
                 }),
        this,
        [this, generation](TaggingProposal proposal) {
            // A result is dropped when its run was cancelled or has been followed by a newer one.
            if (generation == generation_ && running_)
                finish(std::move(proposal), std::nullopt);
        },
        [this, generation](const std::exception_ptr& failure) {
            if (generation != generation_ || !running_)
                return;
            try {
                std::rethrow_exception(failure);
            } catch (const CancellationError&) {
                finish(std::nullopt, cancelledSentence);
            } catch (const std::exception& error) {
                finish(std::nullopt, error.what());
            }
        });
}

void TaggingProposalController::finish(std::optional<TaggingProposal> proposal,
                                       std::optional<std::string> message) {
    running_ = false;
    ++generation_;
    if (proposal) {
        // The index is built before the proposal is moved into the member. generate emptied it, so
        // no entry of an earlier proposal can mix in.
        for (const StructureItem& item : proposal->items)
            if (item.parent)
                parents_.try_emplace(item.id, *item.parent);
        proposal_ = std::move(proposal);
    }
    if (message)
        message_ = std::move(message);
    emit changed();
}

void TaggingProposalController::cancel() {
    if (cancellation_)
        cancellation_->cancel();
    // Reports the cancellation at once, without waiting for the engine to notice the flag. The
    // earlier proposal was cleared when the run started, so none is shown afterwards.
    if (running_)
        finish(std::nullopt, cancelledSentence);
}

bool TaggingProposalController::accept() {
    if (!proposal_)
        return false;
    if (!canEdit_()) {
        message_ = editingUnavailableSentence;
        emit changed();
        return false;
    }
    std::vector<StructureItem> items;
    try {
        // The conversion can refuse the proposal. The proposal is then kept beside the message,
        // and the receiver is not called.
        items = proposal_->accepted(*inspection_);
    } catch (const LocalError& error) {
        message_ = error.sentence();
        emit changed();
        return false;
    }
    // Outside the try block, so an error raised by the receiver reaches the caller and does not
    // become a message here.
    accept_(std::move(items), proposal_->notes);
    return true;
}

} // namespace pelorin
