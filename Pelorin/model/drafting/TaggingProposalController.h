#pragma once

#include "Pelorin/model/document/EngineService.h"
#include "Pelorin/model/shell/Executor.h"
#include "Pelorin/model/structure/StructureSheetCallbacks.h"
#include "core/base/Bytes.h"
#include "core/base/Shared.h"
#include "core/model/PDFInspection.h"
#include "core/model/StructureItem.h"
#include "core/model/TaggingNote.h"
#include "core/structure/TaggingProposal.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace pelorin {

class CancellationFlag;

// The state of the tag proposal sheet: a run of the engine's layout tagger over the original PDF
// on `executor`, the proposal it returns with its per-element notes, and the acceptance checks
// that hand the plan to the workspace. A cancelled run never delivers. Nothing changes in the
// document here: `accept` receives the plan only after the checks pass. Lives on the GUI thread.
class TaggingProposalController final : public QObject {
    Q_OBJECT

public:
    // Takes the accepted plan and the tagger's notes by element id; never fails.
    using Accept = std::function<void(std::vector<StructureItem> plan,
                                      std::map<std::string, TaggingNote> notes)>;

    static constexpr const char* cancelledSentence = "Cancelled. Your structure is unchanged.";
    static constexpr const char* editingUnavailableSentence = "Editing is unavailable.";
    // The deepest nesting an element is drawn at; a longer or circular parent chain counts as it.
    static constexpr int maximumDepth = 12;
    // The most warnings shown.
    static constexpr std::size_t shownWarnings = 4;

    TaggingProposalController(SharedBytes data, Shared<PDFInspection> inspection,
                              bool replacesDraft, EditingAllowed canEdit, Accept accept,
                              const EngineService& engine, Executor& executor,
                              QObject* parent = nullptr);
    // Cancels the run in progress, which kills the tagger.
    ~TaggingProposalController() override;

    const std::optional<TaggingProposal>& proposal() const { return proposal_; }
    bool running() const { return running_; }
    const std::optional<std::string>& message() const { return message_; }
    bool flaggedOnly() const { return flaggedOnly_; }
    bool replacesDraft() const { return replacesDraft_; }
    bool canGenerate() const { return !running_ && canEdit_(); }
    bool canAccept() const { return proposal_ && !running_ && canEdit_(); }

    // The items listed: the flagged ones while `flaggedOnly` is on, else all, in proposal order;
    // they are the proposal's own, valid until the next change.
    std::vector<const StructureItem*> shownItems() const;
    // At most `shownWarnings` warnings of the proposal, in its order.
    std::vector<std::string> warnings() const;
    // "3 high, 0 medium, 1 low" from the engine's summary; a missing level counts 0.
    std::string confidenceCounts() const;
    // The proposal's note for an element; none without a proposal or a note.
    const TaggingNote* note(const std::string& elementID) const;
    // 0 without a parent; else 1 plus one per further ancestor, at most `maximumDepth`.
    int depth(const StructureItem& item) const;
    // The texts of the element's content items, found and non-empty, joined by single spaces.
    std::string text(const StructureItem& item) const;

    void setFlaggedOnly(bool on);
    // Starts a tagger run over the PDF; nothing happens while editing is closed.
    void generate();
    // Stops the run in progress: the tagger is killed and the sheet says so.
    void cancel();
    // Hands the accepted plan and every note to `accept`; true when it did (the sheet then
    // closes). A refusal stays in `message`.
    bool accept();

signals:
    void changed();

private:
    void finish(std::optional<TaggingProposal> proposal, std::optional<std::string> message);

    SharedBytes data_;
    Shared<PDFInspection> inspection_;
    bool replacesDraft_ = false;
    EditingAllowed canEdit_;
    Accept accept_;
    const EngineService& engine_;
    Executor& executor_;
    // The text of each content id's first item.
    std::unordered_map<std::string, std::string> texts_;

    std::optional<TaggingProposal> proposal_;
    // Element id to parent id over the proposal's items; the first item of an id wins.
    std::unordered_map<std::string, std::string> parents_;
    bool running_ = false;
    std::optional<std::string> message_;
    bool flaggedOnly_ = false;
    std::shared_ptr<CancellationFlag> cancellation_;
    // Counts runs, so that the outcome of an ended run is dropped.
    std::uint64_t generation_ = 0;
};

} // namespace pelorin
