#pragma once

#include "Pelorin/model/panels/ReadingOverlayContext.h"
#include "Pelorin/model/shell/QueuedCalls.h"
#include "Pelorin/model/structure/PlanPreview.h"
#include "Pelorin/model/structure/StructureWorkspaceHost.h"
#include "core/base/Shared.h"
#include "core/model/PDFInspection.h"
#include "core/model/StructureItem.h"
#include "core/model/TaggingNote.h"
#include "core/project/LocalProject.h"
#include "core/structure/ReadingOverlayModel.h"
#include "core/structure/StructureText.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace pelorin {

// The structure workspace: the open document's whole tag structure as one structure plan that
// the user reorders, re-roles, combines, separates and splits on a copy of their own, with the
// property fields of the selected element, the six sheets it hosts and the way it is left.
// Nothing reaches the project before `save()`, which writes the plan through the host.
//
// Property fields are typed freely; `apply()` is the one place where they reach the plan, and it
// runs before every operation that needs a settled plan and on every change of selection.
// Failures go to the workspace's own `error` line and leave the plan as it was.
//
// GUI thread only. The plan is prepared on the host's `preparation` executor when the workspace
// starts (`preparingPlan()` meanwhile, with nothing to edit), and every change of the plan has
// its draft preview (`structureText`) and reading overlay (`overlayModel`, with a new
// `overlayKey`) worked out there again (`preparingPreview()` meanwhile, the list showing the new
// order with the labels it had). A result is taken only when it is the latest asked for and the
// document is still the one it was worked out for.
class StructureWorkspaceModel final : public QObject {
    Q_OBJECT

public:
    // The sheets the workspace presents over itself.
    enum class HostedSheet {
        grouping,
        suggestions,
        regions,
        tableWorkspace,
        proposing,
        imageReview
    };

    // One row of the element list, in list order, made when asked for.
    struct Row {
        std::string id;
        std::string role;
        std::string name;                  // the role's display name
        std::string label;                 // the preview label; empty when none
        std::string placeholder;           // shown in place of an empty label
        std::optional<std::int64_t> depth; // nesting depth in the preview; none when unknown
        bool flagged = false;              // a proposal note flags the element

        bool operator==(const Row&) const = default;
    };

    // One choice of a picker: the value it selects and the text it shows.
    struct Option {
        std::string value;
        std::string label;

        bool operator==(const Option&) const = default;
    };

    // The host must outlive the model.
    explicit StructureWorkspaceModel(StructureWorkspaceHost& host, QObject* parent = nullptr);

    // Start-up, once, when the sheet is first shown: the typed inspector values enter the draft,
    // the notes are taken from the project and the plan is prepared; once it arrives the
    // selection is taken, the fields loaded and a pending artifact marked. Nothing without a
    // project.
    void start();
    // The start-up plan is being prepared: there is no plan to edit yet.
    bool preparingPlan() const { return preparingPlan_; }
    // The preview and overlay of the current plan are being worked out.
    bool preparingPreview() const { return preparingPreview_; }

    // The working state.
    const std::vector<StructureItem>& plan() const { return *plan_; }
    // The plan shared, for a sheet that starts from it: the workspace copies it before it
    // changes it while shared. Wherever the share is let go, the workspace's own share goes back
    // to be let go on this thread.
    std::shared_ptr<const std::vector<StructureItem>> sharedPlan() const;
    const std::optional<std::string>& selected() const { return selected_; }
    const std::optional<std::string>& error() const { return error_; }
    const std::map<std::string, TaggingNote>& notes() const { return notes_; }
    bool restoringSelection() const { return restoringSelection_; }
    // The selected element; none when nothing is selected or no element has that id.
    std::optional<StructureItem> item() const;

    // The property fields of the selected element.
    const std::string& role() const { return role_; }
    const std::string& parentID() const { return parentID_; } // empty: no parent
    const std::string& alt() const { return alt_; }
    const std::string& language() const { return language_; }
    const std::string& actualText() const { return actualText_; }
    const std::string& scope() const { return scope_; }
    std::int64_t rowSpan() const { return rowSpan_; }
    std::int64_t colSpan() const { return colSpan_; }
    const std::set<std::string>& headers() const { return headers_; }
    // The role field is "TH" or "TD": the cell section is shown.
    bool editsCell() const;
    // The role field is "TH": "Header scope" is offered.
    bool editsHeaderScope() const;

    void setRole(std::string value);
    void setParentID(std::string value);
    void setAlt(std::string value);
    void setLanguage(std::string value);
    void setActualText(std::string value);
    void setScope(std::string value);
    // Spans are kept as given; the plan's validation reports values outside 1 to 1,000.
    void setRowSpan(std::int64_t value);
    void setColSpan(std::int64_t value);
    void setHeaders(std::set<std::string> value);
    // Switches one associated header on or off.
    void setHeader(const std::string& id, bool on);

    // A change of selection made by the user (the list, the page overlay): applies the fields of
    // the element being left first; when they do not validate, the selection returns to it on
    // the next turn of the event loop and the message stays in `error`.
    void setSelected(std::optional<std::string> value);

    // The middle column shows the draft reading preview instead of the page.
    bool semanticPreview() const { return semanticPreview_; }
    void setSemanticPreview(bool value);

    // Derived values.
    //
    // The elements in list order: grouped by parent, depth first, siblings in plan order, at
    // most 100 levels; elements under a parent missing from the plan are left out.
    std::vector<StructureItem> ordered() const;
    // The same order as positions in the plan, without copying the elements.
    std::vector<std::size_t> orderedIndices() const;
    // The element list, in list order: its length, and one row.
    std::size_t rowCount() const { return rowPositions_.size(); }
    Row row(std::size_t index) const;
    // The place of the selected element, or of the element `id`, in the list; none when it has
    // no row.
    std::optional<std::size_t> selectedRow() const;
    std::optional<std::size_t> rowOf(const std::string& id) const;
    // The 1-based page of the selected element (1 when unknown).
    std::int64_t page() const;
    // The page the canvas shows: the overlay's first page of the selection, else `page()` while
    // an element is selected, else none.
    std::optional<std::int64_t> canvasPage() const;
    // The document can be edited here: a tagged document, or one whose content can be authored.
    bool supported() const;
    // The description of the empty state shown while `supported()` is false.
    std::string unsupportedReason() const;
    // The plan was changed since the workspace opened (comparable copies differ).
    bool changed() const;
    // The placeholder of an element without preview text.
    std::string noText(const StructureItem& element) const;
    // A parent option's label: the role's name, then " · " and the first 30 characters of the
    // element's preview label when it has one.
    std::string parentName(const StructureItem& element) const;
    // The element's preview label; empty before the first preview is built.
    std::string label(const StructureItem& element) const;
    // The proposal note of the selected element.
    std::optional<TaggingNote> selectedNote() const;

    // The role picker's two sections ("Common" and "More"), the header scopes and the header cells
    // the selected cell may reference (labels cut to 100 characters, "Header with no text" when
    // empty).
    std::vector<Option> commonRoles() const;
    std::vector<Option> moreRoles() const;
    static const std::vector<Option>& scopeOptions();
    std::vector<Option> availableHeaders() const;
    // The plan positions of every element that may be a parent, in plan order: the parent
    // picker's choices (`ParentChoices`), the selection included (the picker leaves it out),
    // each labelled with `parentName`. Worked out once per plan and preview, and a new list each
    // time, so a view compares it by address.
    std::shared_ptr<const std::vector<std::size_t>> parentCandidates() const;

    // Button enablement.
    bool canEdit() const;
    bool canSave() const;
    bool canMove(int direction) const;
    bool canCombine() const;
    bool canSeparate() const;
    bool canRemove() const;
    bool canBuildGroup() const;
    bool canEditTableGrid() const;
    bool canSuggest() const;
    bool canReviewImages() const;
    bool canPropose() const;
    bool canSelectRegion() const;
    bool canSplitRuns() const;
    // The last three tools ("Images, text and formulas…", "Propose tags…", "Select page
    // region…") and "Split text into runs" are shown: the open document is untagged.
    bool showsUntaggedTools() const;

    // Operations. Each reports its failure in `error`.
    //
    // Carries the property fields into the plan for `target` (the selection when none); true
    // when there was nothing to apply or the result validated.
    bool apply(const std::optional<std::string>& target = std::nullopt);
    // Swaps the selection with its previous (-1) or next (+1) sibling.
    void move(int direction);
    // Drops the rows at list positions `from` before the row at `to` (the row count: after the
    // last row).
    void drag(const std::vector<std::int64_t>& from, std::int64_t to);
    void combine();
    void split();
    void addContainer();
    void remove();
    // Replaces the selected element by one element per text run of its content item.
    void splitRuns();
    // Writes a changed plan with the notes into the draft; true on success or when unchanged.
    bool save();

    // Leaving. `saveDraft` ("Save draft") saves and closes. `cancel` ("Cancel") closes at once
    // when the fields apply and nothing changed, else asks through `confirmLeaving`, whose three
    // answers are `confirmSave`, `discardChanges` and `keepEditing`. Closing emits
    // `closeRequested`; a follow-up action runs on the next turn of the event loop after it.
    void saveDraft();
    void cancel();
    bool confirmLeaving() const { return confirmLeaving_; }
    bool hasAfterLeaving() const { return static_cast<bool>(afterLeaving_); }
    void confirmSave();
    void discardChanges();
    void keepEditing();

    // The overlay and preview of the current plan.
    const std::optional<StructureText>& structureText() const { return structureText_; }
    const std::shared_ptr<const ReadingOverlayModel>& overlayModel() const { return overlayModel_; }
    const std::string& overlayKey() const { return overlayKey_; }
    // What the page overlay is handed: none while no overlay is built. Picking a tag selects it
    // (as `setSelected`).
    std::optional<ReadingOverlayContext> overlayContext();

    // Hosted sheets. `open` applies the fields and shows the sheet when that succeeds; closing
    // the sheet calls `close`. A sheet is built from the values below at the moment it is shown.
    bool showing(HostedSheet sheet) const;
    void open(HostedSheet sheet);
    void close(HostedSheet sheet);
    // The sheet has content (its condition holds).
    bool hasContent(HostedSheet sheet) const;
    const std::optional<LocalProject>& project() const;
    // The table the table grid opens: the table of the selection, else the plan's first table.
    std::optional<std::string> tableFound() const;
    // The project's draft already holds a structure plan.
    bool replacesDraft() const;
    // The engine, language model and executor of the drafting sheets.
    DraftingServices drafting() const { return host_.drafting(); }
    // The services of the image review sheet.
    ImageReviewServices imageReview() const { return host_.imageReview(); }
    // Where plans are prepared off the GUI thread, for the table grid's overlay too.
    Executor& preparation() const { return host_.preparation(); }

    // Results handed back by the hosted sheets; each acts on the plan as it is when called. The
    // throwing ones throw LocalError with the sentence the calling sheet shows, and then change
    // nothing.
    void groupingResult(std::vector<StructureItem> next);
    void suggestionResult(std::vector<StructureItem> next);
    void regionResult(std::vector<StructureItem> next, std::optional<std::string> target);
    // `inspection` is the one handed to the table sheet when it was built.
    void tableResult(std::vector<StructureItem> next, const PDFInspection& inspection);
    void proposalResult(std::vector<StructureItem> next, std::map<std::string, TaggingNote> notes);
    void imageResult(const std::string& elementID, const std::string& description);
    // The image sheet's way to the text recognition tools (it has closed itself).
    void openOCR();

signals:
    void planChanged();      // plan, rows, preview, overlay or notes
    void selectionChanged(); // selected
    void fieldsChanged();    // a property field
    void errorChanged();
    void semanticPreviewChanged();
    void sheetsChanged();  // a hosted sheet flag
    void leavingChanged(); // confirmLeaving or afterLeaving
    // `canEdit` may have changed (busy state or agent control of the host, the plan prepared).
    void editingChanged();
    // The sheet should close now.
    void closeRequested();

private:
    // The first element with the id; null when none.
    const StructureItem* find(const std::optional<std::string>& id) const;
    // The open project's inspection; null without a project.
    const PDFInspection* inspection() const;
    // Runs `step`; a LocalError it throws goes to `error` and gives false.
    bool reporting(const std::function<void()>& step);
    void load();
    void setPlan(std::vector<StructureItem> next);
    // The plan to change in place: copied first while a preparation still reads it.
    std::vector<StructureItem>& writablePlan();
    void setError(std::optional<std::string> value);
    void setNotes(std::map<std::string, TaggingNote> value);
    // A selection change made by the workspace itself: neither applied nor loaded.
    void restoreSelection(std::optional<std::string> value);
    void selectionMoved(const std::optional<std::string>& from);
    // The plan changed: its list is rebuilt and its preview asked for.
    void refreshOverlay();
    // The plan changed without a change of list order, or with the rows already brought up to
    // date: its preview is asked for and the change announced.
    void announcePlan();
    void requestPreview();
    void started(PlanStart start);
    void previewed(const Shared<PDFInspection>& inspection, PlanPreview preview);
    // A result of `request` worked out against `inspection` is still wanted.
    bool current(std::uint64_t request, const Shared<PDFInspection>& inspection) const;
    // The plan or its preview changed: what was derived from them is worked out again.
    void planReplaced();
    void rebuildRows();
    // The list order with each row's depth in it.
    std::vector<std::pair<std::size_t, std::int64_t>> listOrder() const;
    // The siblings at plan positions `first` and `second` (adjacent siblings, `first` listed
    // earlier) were swapped: their rows and the rows below them trade places. False, changing
    // nothing, when the list does not hold them so.
    bool swapRowBlocks(std::size_t first, std::size_t second);
    void markPendingArtifact(const PDFInspection& inspection);
    void leaveOrConfirm(bool applied);
    void finishLeaving();
    void setConfirmLeaving(bool value);
    void setAfterLeaving(std::function<void()> action);
    template <class T> void setField(T& field, T value);

    StructureWorkspaceHost& host_;
    // Shared with the preparation that reads it, never changed while shared.
    std::shared_ptr<std::vector<StructureItem>> plan_ =
        std::make_shared<std::vector<StructureItem>>();
    std::optional<std::string> selected_;
    std::optional<std::string> error_;
    std::string role_ = "P";
    std::string parentID_;
    std::string alt_;
    std::string language_;
    std::string actualText_;
    std::string scope_;
    std::int64_t rowSpan_ = 1;
    std::int64_t colSpan_ = 1;
    std::set<std::string> headers_;
    bool semanticPreview_ = false;
    bool restoringSelection_ = false;
    std::set<HostedSheet> showing_;
    std::map<std::string, TaggingNote> notes_;
    std::vector<StructureItem> baseline_;
    std::optional<StructureText> structureText_;
    bool confirmLeaving_ = false;
    std::function<void()> afterLeaving_;
    std::shared_ptr<const ReadingOverlayModel> overlayModel_;
    std::string overlayKey_;
    // The list order as plan positions, and which positions are parents of others.
    std::vector<std::size_t> rowPositions_;
    std::vector<std::int64_t> rowDepths_;
    std::vector<bool> groups_;
    bool preparingPlan_ = false;
    // The plan has arrived from the draft; until then, and after a preparation that failed,
    // there is nothing to edit.
    bool prepared_ = false;
    bool preparingPreview_ = false;
    // A content item the person asked to mark as an artifact, applied once the plan arrives.
    std::optional<std::string> pendingArtifact_;
    // The latest preparation asked for; an earlier one's result is dropped.
    std::uint64_t request_ = 0;
    // Derived from the plan and its preview, kept until either changes: the parent candidates,
    // the header cells of the selection's table (with the selection they are for), and the
    // inspection the plan as it stands passed validation against.
    mutable std::shared_ptr<const std::vector<std::size_t>> parentCandidates_;
    mutable std::optional<std::pair<std::optional<std::string>, std::vector<Option>>> headerCells_;
    std::optional<Shared<PDFInspection>> validatedAgainst_;
    QueuedCalls calls_{this}; // last: closes before the state a result writes to
};

} // namespace pelorin
