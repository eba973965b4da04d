#pragma once

#include "core/evidence/ValidationEvidence.h"
#include "core/project/LocalProject.h"

#include <QObject>

#include <optional>
#include <string>
#include <vector>

namespace pelorin {

class ReviewHost;

// The accessibility statement sheet without its widgets: a working copy of the project's
// statement draft for the checked output, edited here and stored only when saved (by "Save
// draft", before an export, and when the sheet closes). A person may record a conformance
// statement of their own in it; the application makes none. A close whose save fails keeps the
// sheet, its error line and the working copy, and asks whether to discard the changes.
class StatementWorkspaceModel final : public QObject {
    Q_OBJECT

public:
    // The six wording fields of the draft.
    enum class Field { title, organization, contact, scope, knownIssues, additionalNotes };

    static constexpr const char* title = "Accessibility statement draft";
    static constexpr const char* subtitle = "From recorded human review only";
    static constexpr const char* staleNote =
        "This draft was written for an earlier version of the file. Your wording is kept. Check "
        "it against the results for this version.";
    static constexpr const char* noClaimNote =
        "No conformance claim is made. The app never writes one. To include one, a person "
        "records it for this exact file.";
    static constexpr const char* footer =
        "Generated in English. Have legal or conformance wording checked before publishing.";

    explicit StatementWorkspaceModel(ReviewHost& host, QObject* parent = nullptr);

    // The first display: the stored draft, else a new one for the evidence; none without
    // evidence.
    void load();

    const ValidationEvidence* evidence() const;
    const std::optional<AccessibilityStatementDraft>& draft() const { return draft_; }
    // The form shows only with a draft and evidence.
    bool showsForm() const;
    // The draft was written for another output than the evidence's.
    bool stale() const;
    const std::string& field(Field which) const;
    void setField(Field which, std::string text);
    // Binds the draft to the evidence's output; the wording stays, a person statement about the
    // earlier file goes.
    void useForCurrentVersion();

    // The person statement shown for the current output; none offers the record form.
    const PersonConformanceStatement* personStatement() const;
    std::string personStatementLine() const;
    void removePersonStatement();
    const std::string& claimText() const { return claimText_; }
    const std::string& claimPerson() const { return claimPerson_; }
    void setClaimText(std::string text);
    void setClaimPerson(std::string text);
    bool canRecordClaim() const;
    // Puts a person statement for the evidence's output into the draft (not saved).
    void recordClaim();

    // "Left open": the review items without a resolved result for the evidence's output.
    std::vector<std::string> openItems() const;
    std::string leftOpenText() const;

    const std::optional<std::string>& error() const { return error_; }

    // Stores the working copy; a failure goes to the error line. True when nothing failed.
    bool save();
    // Saves, then asks the document where to export the saved draft.
    void exportHTML();
    // "Done": saves and closes; a failed save keeps the sheet open and asks instead.
    void close();
    // The answers to that question.
    void discardChanges();
    void keepEditing();
    // Whether the sheet waits for the person to discard the changes or keep editing.
    bool confirmingDiscard() const { return confirmingDiscard_; }

signals:
    void changed();
    // The sheet may close now.
    void closeRequested();

private:
    ReviewHost& host_;
    std::optional<AccessibilityStatementDraft> draft_;
    std::string claimText_;
    std::string claimPerson_;
    std::optional<std::string> error_;
    bool confirmingDiscard_ = false;
};

} // namespace pelorin
