#pragma once

#include "Pelorin/model/shell/Executor.h"
#include "Pelorin/model/structure/StructureSheetCallbacks.h"
#include "core/base/Shared.h"
#include "core/model/PDFEdits.h"
#include "core/model/PDFInspection.h"
#include "core/model/StructureItem.h"
#include "core/recognition/LanguageModelBackend.h"
#include "core/recognition/LocalRoleSuggestion.h"
#include "core/recognition/LocalSuggestions.h"
#include "core/recognition/ReviewNote.h"

#include <QObject>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace pelorin {

class CancellationFlag;

// The state of the local review assistant: the paragraph and heading elements of one page or of
// the whole plan, the role changes the local language model proposes for them batch by batch, the
// reviewer's choice among them, and the rule-based review priorities beside them. A run sends one
// batch at a time on `executor`; a cancelled request never delivers. Nothing is selected for the
// reviewer, and the plan reaches the workspace only through `apply`, validated, when the reviewer
// applies the proposals switched on. Lives on the GUI thread.
class RoleSuggestionsController final : public QObject {
    Q_OBJECT

public:
    static constexpr const char* noChangesSentence =
        "No role changes were proposed. Continue reviewing the document's meaning and structure.";
    static constexpr const char* reviewSentence =
        "Review each proposal against the page. Nothing is selected automatically.";
    static constexpr const char* cancelledSentence =
        "Cancelled. Completed proposals remain available for review; your draft is unchanged.";
    static constexpr const char* tooManySentence =
        "The local model returned too many proposals for this batch.";
    static constexpr const char* editingUnavailableSentence = "Editing is unavailable.";

    RoleSuggestionsController(std::vector<StructureItem> plan, Shared<PDFInspection> inspection,
                              PDFEdits edits, ElementLabel label, EditingAllowed canEdit,
                              PlanReceiver apply, LanguageModelBackend& model, Executor& executor,
                              QObject* parent = nullptr);
    // Cancels the run in progress.
    ~RoleSuggestionsController() override;

    const std::vector<StructureItem>& plan() const { return plan_; }
    std::int64_t page() const { return page_; }
    bool wholeDocument() const { return wholeDocument_; }
    // The inspection's page count, at least 1: the page stepper's upper end.
    std::int64_t pageCount() const;
    const std::vector<LocalRoleSuggestion>& proposals() const { return proposals_; }
    const std::set<std::string>& selected() const { return selected_; }
    bool running() const { return running_; }
    std::size_t completed() const { return completed_; }
    std::size_t total() const { return total_; }
    const std::optional<std::string>& message() const { return message_; }
    const std::vector<LocalSuggestions::ReviewNote>& reviewNotes() const { return notes_; }

    // The plan elements of the scope with a role of the feature and a non-empty label, in plan
    // order, at most LocalSuggestions::maximumElements of them.
    std::vector<StructureItem> candidates() const;
    // The first plan element with `id`; none when the plan has none.
    const StructureItem* element(const std::string& id) const;
    // The element's label as the workspace shows it.
    std::string label(const StructureItem& item) const { return label_(item); }
    bool canEdit() const { return canEdit_(); }

    // Whether the language model's availability has been read yet, and its gate: the sentence to
    // show in place of the run button, nothing when the model can be used. Read on the executor
    // when the controller is made, since asking the model may take a moment.
    bool gateKnown() const { return gateKnown_; }
    const std::optional<std::string>& gate() const { return gate_; }

    bool canRun() const;
    bool canApply() const;
    // "Reviewing batch 2 of 5…" while a run is in progress.
    std::string progressText() const;

    // A scope change discards the last run's proposals, the selection and the message.
    void setPage(std::int64_t page);
    void setWholeDocument(bool wholeDocument);
    void setSelected(const std::string& elementID, bool on);

    // Starts a run over the candidates; nothing happens while one runs, without candidates, or
    // while editing is closed.
    void run();
    // Ends the run in progress with the cancellation sentence, keeping the finished batches.
    void cancel();
    // Hands the plan with the switched-on proposals to the workspace; true when it took it (the
    // sheet then closes). A refusal stays in `message` and changes nothing.
    bool apply();

signals:
    void changed();

private:
    void readGate();
    void clearRun();
    void request(std::size_t batch);
    void received(std::size_t batch, const std::vector<LocalRoleSuggestion>& answer);
    void failed(const std::exception_ptr& failure);
    void finish(std::string message);
    bool onPage(const StructureItem& item) const;

    std::vector<StructureItem> plan_;
    Shared<PDFInspection> inspection_;
    ElementLabel label_;
    EditingAllowed canEdit_;
    PlanReceiver apply_;
    LanguageModelBackend& model_;
    Executor& executor_;
    std::vector<LocalSuggestions::ReviewNote> notes_;
    // The page of each content id's first item, and of each node id's first node with a page.
    std::unordered_map<std::string, std::int64_t> contentPages_;
    std::unordered_map<std::string, std::optional<std::int64_t>> nodePages_;

    std::int64_t page_ = 1;
    bool wholeDocument_ = false;
    std::vector<LocalRoleSuggestion> proposals_;
    std::set<std::string> selected_;
    bool running_ = false;
    std::size_t completed_ = 0;
    std::size_t total_ = 0;
    std::optional<std::string> message_;
    bool gateKnown_ = false;
    std::optional<std::string> gate_;

    std::vector<std::vector<LocalSuggestions::Input>> batches_;
    std::shared_ptr<CancellationFlag> cancellation_;
    // Counts runs, so that an answer of an ended run is dropped.
    std::uint64_t generation_ = 0;
    // The model takes one request at a time: a cancelled request still finishing holds it until
    // it returns, and the next one waits.
    std::shared_ptr<std::mutex> requests_ = std::make_shared<std::mutex>();
};

} // namespace pelorin
