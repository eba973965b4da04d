#pragma once

#include "core/evidence/ReviewCriterion.h"
#include "core/evidence/ReviewGate.h"
#include "core/evidence/ReviewRecord.h"
#include "core/evidence/ValidationEvidence.h"
#include "core/model/AgentObservation.h"

#include <QObject>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pelorin {

class ReviewHost;

// The review checklist sheet without its widgets: the person records human results for the
// exact checked output criterion by criterion, signs it off once the review gate allows it, and
// opens the statement draft. It owns only view state (the selection, the search, what is typed)
// and reads everything else from the host on every question, so a record stored anywhere shows
// at once. Typed but unrecorded results stay per criterion while the sheet is open and are never
// written to the project.
class ReviewWorkspaceModel final : public QObject {
    Q_OBJECT

public:
    // One choice of the result picker.
    struct StatusOption {
        const char* label;
        const char* code;
    };
    // A result typed for a criterion but not recorded.
    struct Typed {
        std::string status;
        std::string notes;
        friend bool operator==(const Typed&, const Typed&) = default;
    };

    static constexpr const char* title = "Accessibility review";
    static constexpr const char* subtitle =
        "WCAG 2.2 A/AA \u00B7 PDF integrity \u00B7 Reader testing";
    static constexpr const char* searchPlaceholder = "Find a review item";
    static constexpr const char* notReviewed = "Not reviewed";
    static constexpr const char* assessNote =
        "Assess applicability to this PDF and its distribution context. Record a specific reason "
        "for every item that does not apply. Unknowns remain unresolved.";
    static constexpr const char* savedLine = "Review saved for the exact checked output.";
    static constexpr const char* observationsNote =
        "Review these automated observations yourself. They do not complete this human check.";
    static constexpr const char* footer =
        "Changing the PDF clears its current review evidence. Machine checks and recorded reviews "
        "support expert assessment; the app does not issue a conformance certificate.";
    static constexpr const char* alertTitle = "Review could not be saved";
    static constexpr const char* initialStatus = "cannot-tell";

    // `locale` is the ICU name of the locale the search compares in (the application's).
    ReviewWorkspaceModel(ReviewHost& host, std::string locale, QObject* parent = nullptr);

    // The first display: loads the editor fields of the initial selection.
    void start();

    // Lookups.
    const ValidationEvidence* evidence() const;
    std::optional<ReviewGate> gate() const;
    // The selected criterion, or the catalogue's first when the selection names none.
    const ReviewCriterion& criterion() const;
    // The last record of the criterion in the evidence, whichever output it names; null without
    // one.
    const ReviewRecord* record(std::string_view criterionID) const;

    // Summary bar and PDF/A line; none without evidence.
    std::optional<std::string> summary() const;
    std::string gateTitle() const;
    // The room under the summary bar: less when a PDF/A record follows.
    int summaryBottomSpace() const;
    // The PDF/A statement, only when it belongs to the evidence's output.
    std::optional<std::string> pdfaLine() const;
    bool canOpenStatement() const;

    // The criteria list: the catalogue criteria the search lets through, in catalogue order.
    const std::vector<const ReviewCriterion*>& visibleCriteria() const;
    // "<category> · <result>": the last record's status with hyphens as spaces, or "Not
    // reviewed".
    std::string rowCaption(const ReviewCriterion& criterion) const;

    // The record editor.
    std::vector<StatusOption> statusOptions() const;
    bool canRecord() const;
    // "Last recorded by …" for the selected criterion; none without a record.
    std::optional<std::string> lastRecordedLine() const;
    // "Output SHA-256\n<hash>"; none without evidence.
    std::optional<std::string> outputHashLine() const;
    // Agent observations of the selected criterion for the evidence's own output.
    std::vector<AgentObservation> observations() const;
    std::string observationsTitle() const;
    static std::string observationCaption(const AgentObservation& observation);

    // The sign-off section: shown for a ready gate or a sign-off of the current output.
    bool showsSignOff() const;
    std::vector<std::string> signOffLabels() const;
    bool canSignOff() const;

    // The document's error, shown in the sheet's alert.
    const std::optional<std::string>& alert() const;
    void dismissAlert();

    // View state.
    const std::string& selected() const { return selected_; }
    const std::string& search() const { return search_; }
    const std::string& status() const { return status_; }
    const std::string& reviewer() const { return reviewer_; }
    const std::string& method() const { return method_; }
    const std::string& notes() const { return notes_; }
    bool recorded() const { return recorded_; }
    const std::string& signOffName() const { return signOffName_; }
    const std::string& signOffRole() const { return signOffRole_; }
    const std::string& signOffNotes() const { return signOffNotes_; }
    bool statementShown() const { return statement_; }
    const std::map<std::string, Typed>& unrecorded() const { return unrecorded_; }

    // Keeps what was typed for the criterion being left, then loads the new one; nothing when
    // the selection does not change.
    void setSelected(const std::string& id);
    void setSearch(std::string text);
    void setStatus(std::string code);
    void setReviewer(std::string text);
    void setMethod(std::string text);
    void setNotes(std::string text);
    void setSignOffName(std::string text);
    void setSignOffRole(std::string text);
    void setSignOffNotes(std::string text);
    void setStatementShown(bool shown);

    // Records the typed result for the selected criterion, exactly as typed.
    void recordReview();
    // Signs off the output as the person typed it; a refusal goes to the document's error.
    void signOff();

signals:
    // Anything the sheet shows may have changed.
    void changed();

private:
    // Loads the editor fields of the selection: kept typed values first, else the last record.
    void refresh();
    // Remembers the typed result and notes of `id` when they differ from its last record, else
    // forgets them.
    void keepTyped(const std::string& id);
    std::optional<std::size_t> recordCount() const;

    ReviewHost& host_;
    std::string locale_;
    std::string selected_;
    std::string search_;
    std::string status_{initialStatus};
    std::string reviewer_;
    std::string method_;
    std::string notes_;
    bool recorded_ = false;
    std::string signOffName_;
    std::string signOffRole_;
    std::string signOffNotes_;
    bool statement_ = false;
    std::map<std::string, Typed> unrecorded_;
    // The last search text and the criteria it lets through.
    mutable std::optional<std::pair<std::string, std::vector<const ReviewCriterion*>>> filtered_;
};

} // namespace pelorin
