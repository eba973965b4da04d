#pragma once

#include "Pelorin/model/batch/BatchServices.h"
#include "Pelorin/model/document/CandidateHash.h"
#include "Pelorin/model/document/DocumentServices.h"
#include "Pelorin/model/document/ResultJoin.h"
#include "Pelorin/model/drafting/DraftingServices.h"
#include "Pelorin/model/drafting/ImageReviewController.h"
#include "Pelorin/model/panels/InspectorHost.h"
#include "Pelorin/model/panels/ReadingOverlayContext.h"
#include "Pelorin/model/shell/PeriodicTimer.h"
#include "Pelorin/model/shell/QueuedCalls.h"
#include "Pelorin/model/shell/UserActivity.h"
#include "core/base/Uuid.h"
#include "core/bridge/CancellationFlag.h"
#include "core/bridge/FileDescriptor.h"
#include "core/checks/AdvisoryFinding.h"
#include "core/checks/AdvisoryReport.h"
#include "core/evidence/FailedRulePages.h"
#include "core/guidance/FixIssue.h"
#include "core/guidance/FixTool.h"
#include "core/model/ActiveWorkClock.h"
#include "core/model/PagePlan.h"
#include "core/model/TypedEditRecovery.h"
#include "core/project/LocalProject.h"
#include "core/structure/ReadingOverlayModel.h"
#include "core/structure/ReadingTag.h"
#include "core/structure/StructureRow.h"

#include <QFuture>
#include <QObject>
#include <QUrl>

#include <chrono>
#include <concepts>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pelorin {

struct DerivedCopyKind;
struct ReinspectedProject;

// A pending warning that the draft may lose the document's PDF/A claim.
struct PdfaWarning {
    std::string label;
    std::vector<std::string> risks;

    friend bool operator==(const PdfaWarning&, const PdfaWarning&) = default;
};

// The one object through which every view, sheet and the agent bridge reach the open document:
// at most one open project, and all document-level interface state. Everything lives on the
// GUI thread; detached work runs on the services' executor and comes back here. Each published
// property signals only a real change (the project signals every replacement: a new value is
// a new state of the document).
//
// One long operation at a time: it refuses to start while `busy`, sets `busy` and a `stage` line,
// ends with exactly one outcome (a notice, an error, or its caller's completion) and only then
// clears `stage` and then `busy`.
//
// It is the host of the inspector's typed values: the members of the same names implement
// InspectorHost.
class DocumentModel final : public QObject, public InspectorHost {
    Q_OBJECT
    Q_PROPERTY(std::optional<LocalProject> project READ project NOTIFY projectChanged)
    Q_PROPERTY(std::optional<std::string> selectedNode READ selectedNode WRITE setSelectedNode
                   NOTIFY selectedNodeChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(std::string stage READ stage NOTIFY stageChanged)
    Q_PROPERTY(std::optional<std::string> error READ error WRITE setError NOTIFY errorChanged)
    Q_PROPERTY(std::optional<std::string> notice READ notice WRITE setNotice NOTIFY noticeChanged)
    Q_PROPERTY(
        bool showCandidate READ showCandidate WRITE setShowCandidate NOTIFY showCandidateChanged)
    Q_PROPERTY(bool saved READ saved NOTIFY savedChanged)
    Q_PROPERTY(bool showReview READ showReview WRITE setShowReview NOTIFY showReviewChanged)
    Q_PROPERTY(
        bool showPageTools READ showPageTools WRITE setShowPageTools NOTIFY showPageToolsChanged)
    Q_PROPERTY(bool showTools READ showTools WRITE setShowTools NOTIFY showToolsChanged)
    Q_PROPERTY(
        bool showStructure READ showStructure WRITE setShowStructure NOTIFY showStructureChanged)
    Q_PROPERTY(
        bool showSemantics READ showSemantics WRITE setShowSemantics NOTIFY showSemanticsChanged)
    Q_PROPERTY(bool showProjects READ showProjects WRITE setShowProjects NOTIFY showProjectsChanged)
    Q_PROPERTY(bool showHistory READ showHistory WRITE setShowHistory NOTIFY showHistoryChanged)
    Q_PROPERTY(bool showNavigation READ showNavigation WRITE setShowNavigation NOTIFY
                   showNavigationChanged)
    Q_PROPERTY(bool showBackup READ showBackup WRITE setShowBackup NOTIFY showBackupChanged)
    Q_PROPERTY(bool showBatch READ showBatch WRITE setShowBatch NOTIFY showBatchChanged)
    Q_PROPERTY(
        bool showStatement READ showStatement WRITE setShowStatement NOTIFY showStatementChanged)
    Q_PROPERTY(std::optional<PdfaWarning> pdfaWarning READ pdfaWarning WRITE setPdfaWarning NOTIFY
                   pdfaWarningChanged)
    Q_PROPERTY(
        bool showInventory READ showInventory WRITE setShowInventory NOTIFY showInventoryChanged)
    Q_PROPERTY(bool showColors READ showColors WRITE setShowColors NOTIFY showColorsChanged)
    Q_PROPERTY(std::string toolsTab READ toolsTab WRITE setToolsTab NOTIFY toolsTabChanged)
    Q_PROPERTY(bool showComparison READ showComparison WRITE setShowComparison NOTIFY
                   showComparisonChanged)
    Q_PROPERTY(std::optional<std::int64_t> selectedPage READ selectedPage WRITE setSelectedPage
                   NOTIFY selectedPageChanged)
    Q_PROPERTY(std::string sidebarSection READ sidebarSection WRITE setSidebarSection NOTIFY
                   sidebarSectionChanged)
    Q_PROPERTY(
        bool showInspector READ showInspector WRITE setShowInspector NOTIFY showInspectorChanged)
    Q_PROPERTY(bool agentControlEnabled READ agentControlEnabled WRITE setAgentControlEnabled NOTIFY
                   agentControlEnabledChanged)
    Q_PROPERTY(bool showReadingOrder READ showReadingOrder WRITE setShowReadingOrder NOTIFY
                   showReadingOrderChanged)
    Q_PROPERTY(bool showStructurePreview READ showStructurePreview WRITE setShowStructurePreview
                   NOTIFY showStructurePreviewChanged)
    Q_PROPERTY(bool fixQueueActive READ fixQueueActive WRITE setFixQueueActive NOTIFY
                   fixQueueActiveChanged)
    Q_PROPERTY(std::optional<std::string> fixIssueID READ fixIssueID WRITE setFixIssueID NOTIFY
                   fixIssueIDChanged)
    Q_PROPERTY(bool showAdvisories READ showAdvisories WRITE setShowAdvisories NOTIFY
                   showAdvisoriesChanged)
    Q_PROPERTY(bool showOCR READ showOCR WRITE setShowOCR NOTIFY showOCRChanged)
    Q_PROPERTY(std::optional<AdvisoryReport> advisoryReport READ advisoryReport WRITE
                   setAdvisoryReport NOTIFY advisoryReportChanged)
    Q_PROPERTY(std::optional<std::string> advisoryStatus READ advisoryStatus WRITE setAdvisoryStatus
                   NOTIFY advisoryStatusChanged)
    Q_PROPERTY(std::optional<TypedEditRecovery> recoveryOffer READ recoveryOffer WRITE
                   setRecoveryOffer NOTIFY recoveryOfferChanged)
    Q_PROPERTY(std::optional<Uuid> interruptedProject READ interruptedProject WRITE
                   setInterruptedProject NOTIFY interruptedProjectChanged)
    Q_PROPERTY(bool showDiagnostics READ showDiagnostics WRITE setShowDiagnostics NOTIFY
                   showDiagnosticsChanged)
    Q_PROPERTY(bool showWalkthroughIntro READ showWalkthroughIntro WRITE setShowWalkthroughIntro
                   NOTIFY showWalkthroughIntroChanged)
    Q_PROPERTY(std::optional<std::int64_t> walkthroughStep READ walkthroughStep WRITE
                   setWalkthroughStep NOTIFY walkthroughStepChanged)

public:
    // Receives the outcome of an open: nothing on success, else the LocalError, AgentFailure or
    // CancellationError that ended it.
    using Completion = std::function<void(std::exception_ptr)>;

    explicit DocumentModel(DocumentServices services, QObject* parent = nullptr);

    const std::optional<LocalProject>& project() const { return project_; }
    const std::optional<std::string>& selectedNode() const { return selectedNode_; }
    bool busy() const { return busy_; }
    const std::string& stage() const { return stage_; }
    const std::optional<std::string>& error() const { return error_; }
    const std::optional<std::string>& notice() const { return notice_; }
    bool showCandidate() const { return showCandidate_; }
    bool saved() const { return saved_; }
    bool showReview() const { return showReview_; }
    bool showPageTools() const { return showPageTools_; }
    bool showTools() const { return showTools_; }
    bool showStructure() const { return showStructure_; }
    bool showSemantics() const { return showSemantics_; }
    bool showProjects() const { return showProjects_; }
    bool showHistory() const { return showHistory_; }
    bool showNavigation() const { return showNavigation_; }
    bool showBackup() const { return showBackup_; }
    bool showBatch() const { return showBatch_; }
    bool showStatement() const { return showStatement_; }
    const std::optional<PdfaWarning>& pdfaWarning() const { return pdfaWarning_; }
    bool showInventory() const { return showInventory_; }
    bool showColors() const { return showColors_; }
    const std::string& toolsTab() const { return toolsTab_; }
    bool showComparison() const { return showComparison_; }
    const std::optional<std::int64_t>& selectedPage() const { return selectedPage_; }
    const std::string& sidebarSection() const { return sidebarSection_; }
    bool showInspector() const { return showInspector_; }
    bool agentControlEnabled() const { return agentControlEnabled_; }
    bool showReadingOrder() const { return showReadingOrder_; }
    bool showStructurePreview() const { return showStructurePreview_; }
    bool fixQueueActive() const { return fixQueueActive_; }
    const std::optional<std::string>& fixIssueID() const { return fixIssueID_; }
    bool showAdvisories() const { return showAdvisories_; }
    // The review sheet of recognised lines.
    bool showOCR() const { return showOCR_; }
    const std::optional<AdvisoryReport>& advisoryReport() const { return advisoryReport_; }
    const std::optional<std::string>& advisoryStatus() const { return advisoryStatus_; }
    const std::optional<TypedEditRecovery>& recoveryOffer() const { return recoveryOffer_; }
    const std::optional<Uuid>& interruptedProject() const { return interruptedProject_; }
    bool showDiagnostics() const { return showDiagnostics_; }
    bool showWalkthroughIntro() const { return showWalkthroughIntro_; }
    const std::optional<std::int64_t>& walkthroughStep() const { return walkthroughStep_; }

    void setSelectedNode(std::optional<std::string> value);
    void setNotice(std::optional<std::string> value);
    void setShowCandidate(bool value);
    void setShowReview(bool value);
    void setShowPageTools(bool value);
    void setShowTools(bool value);
    void setShowStructure(bool value);
    void setShowSemantics(bool value);
    void setShowProjects(bool value);
    void setShowHistory(bool value);
    void setShowNavigation(bool value);
    void setShowBackup(bool value);
    void setShowBatch(bool value);
    void setShowStatement(bool value);
    void setPdfaWarning(std::optional<PdfaWarning> value);
    void setShowInventory(bool value);
    void setShowColors(bool value);
    void setToolsTab(std::string value);
    void setShowComparison(bool value);
    void setSelectedPage(std::optional<std::int64_t> value);
    void setSidebarSection(std::string value);
    void setShowInspector(bool value);
    void setAgentControlEnabled(bool value);
    void setShowReadingOrder(bool value);
    void setShowStructurePreview(bool value);
    void setFixQueueActive(bool value);
    void setFixIssueID(std::optional<std::string> value);
    void setShowAdvisories(bool value);
    void setShowOCR(bool value);
    void setAdvisoryReport(std::optional<AdvisoryReport> value);
    void setAdvisoryStatus(std::optional<std::string> value);
    void setRecoveryOffer(std::optional<TypedEditRecovery> value);
    void setInterruptedProject(std::optional<Uuid> value);
    void setShowDiagnostics(bool value);
    void setShowWalkthroughIntro(bool value);
    void setWalkthroughStep(std::optional<std::int64_t> value);
    // Publishes the failure and hands every non-nil message to the diagnostics log, which keeps
    // it only when it names nothing of the document.
    void setError(std::optional<std::string> value);

    // The user's preferences, shared by the model and its window.
    Preferences& preferences() const { return services_.preferences; }
    const Clock& clock() const override { return services_.clock; }

    // Stops the running engine-backed operation: its flag stays cancelled and its child is killed.
    void cancel();
    // A sheet's own long run (a folder inventory scan) holds the model busy under `stageLine`
    // until `endSheetRun`, so the window's own operations wait for it. Refused (false) while
    // busy or under agent control.
    bool beginSheetRun(const char* stageLine);
    void endSheetRun();

    // Gates and the values views derive from the state.
    bool canEdit() const;
    bool canValidate() const;
    bool canExport() const;

    // The guided fix queue of the open project, recomputed on every read: nothing without a
    // project. Stepping moves to another issue and opens its tool when that tool shows no sheet
    // (a sheet opens only from the queue bar's "Open tool"); only stepping changes `fixIssueID`
    // and `fixIssuePosition`.
    std::vector<FixIssue> fixIssues() const;
    // The issue whose id is `fixIssueID`; none once it has left the queue.
    std::optional<FixIssue> currentFixIssue() const;
    // One of the workspace sheets that stepping must not reach past is shown.
    bool toolSheetOpen() const;
    // A sheet holding a working copy of the open project is shown: a workspace whose draft,
    // plan or typed values it later writes into the open project, or the offer of its kept typed
    // edits. While one is, no open replaces the project (it would receive the sheet's work): a
    // file asked for waits in `pendingOpen` and an agent's open is refused, and closing the last
    // such sheet emits `canReplaceProjectChanged`.
    bool workingCopyOpen() const;
    // The model is free and no sheet holds a working copy: an open may start now.
    bool canReplaceProject() const;
    // A project is open, the model is free, no agent has control and no workspace sheet shows.
    // `canStepFixQueueChanged` follows it.
    bool canStepFixQueue() const;
    // Ignored while `canStepFixQueue` is false.
    void stepFixQueue(std::int64_t by);
    // Shows the place where an issue is repaired, falling back to the structure workspace or the
    // Checks section when the tool has nothing to show.
    void open(const FixTool& tool);
    // Whether `open` would present a sheet for `tool`.
    bool opensSheet(const FixTool& tool) const;
    // The advisory findings of the open project, in the order of the advisory identifiers;
    // computed again only when the project, its revision, the plain-language setting, the
    // report, the status or the number of set-aside keys changed (`advisoryCache`). Writers of
    // the set-aside keys and of the setting clear the cache, since a list of the same length
    // keeps the key. None without a project.
    std::vector<AdvisoryFinding> advisoryFindings() const;
    // The pages of the evidence's failed rules, in their order, worked out once per evidence.
    const std::vector<std::vector<std::int64_t>>& failedRulePages() const {
        static const std::optional<ValidationEvidence> none;
        return failedRulePages_.of(project_ ? project_->evidence : none);
    }
    // The plain-language setting the advisory findings follow; setting it clears their cache
    // and emits `advisorySettingChanged`, as a change from the Settings window does.
    bool plainLanguageHints() const;
    void setPlainLanguageHints(bool on);
    // Runs the advisory checks of the open project afresh: the engine's layout facts, then the
    // scan on `advisoryExecutor`, on copies of the project. Starting a run cancels the one
    // before (killing its engine child); only the newest run publishes, and only while the
    // inspection it started from is still open. The future ends when the run has published or
    // dropped its outcome; cancelling it drops the outcome too. Outcomes go to
    // `advisoryReport` and `advisoryStatus` only.
    QFuture<void> refreshAdvisories();
    // The advisory scan of a copy of the project, run off the GUI thread.
    using AdvisoryScan = std::function<AdvisoryReport(
        const SharedBytes& pdf, const PDFInspection& inspection, const PDFEdits& edits,
        const std::optional<AdvisoryFacts>& facts, const std::optional<std::string>& factsReason,
        const std::function<bool()>& isCancelled)>;
    // The on-device scan: the page layer and the language recogniser of this computer.
    static AdvisoryReport scanOnThisComputer(const SharedBytes& pdf,
                                             const PDFInspection& inspection, const PDFEdits& edits,
                                             const std::optional<AdvisoryFacts>& facts,
                                             const std::optional<std::string>& factsReason,
                                             const std::function<bool()>& isCancelled);
    static constexpr const char* advisoryRunningStatus = "Running on this computer.";
    static constexpr const char* advisoryFailedStatus =
        "These checks could not finish on this computer. Review this area by hand.";
    static constexpr const char* advisoryFactsUnavailable =
        "The page layout facts could not be read on this computer.";
    // The PDF the canvas shows: the checked output while it is shown and present, else the
    // original; without a project, the PDF being opened from the moment its bytes are read, so
    // that its pages show while the engine inspects it; else nothing.
    std::optional<SharedBytes> displayData() const;
    // SHA-256 of the shown PDF as recorded (the evidence's for the checked output); empty when
    // unknown.
    std::string displayIdentity() const;
    // The file name of the PDF whose pages show while it is being opened, before any project
    // exists; nothing otherwise. Until its project arrives nothing else of it is known.
    std::optional<std::string> openingFilename() const;
    // The selected node of the original's inspection.
    std::optional<PDFNode> selected() const;
    std::vector<PDFNode> headerCandidates() const;
    // The navigator rows of the original's tag tree with the draft applied, in reading order
    // (also while the checked output is shown), kept in `readingOrderCache`; empty without a
    // project.
    const std::vector<StructureRow>& structureRows();
    // The row of `selectedNode`; nothing without a selection or when no row has that id.
    std::optional<StructureRow> selectedRow();
    // The reading order of the document on screen, as the page overlay and the strip show it.
    //
    // Names the overlay's model: the project id, its revision and whether the checked output is
    // shown; empty without a project.
    std::string readingOverlayKey() const;
    // The inspection and draft the overlay numbers: the checked output's inspection with no
    // edits while it is shown and has evidence (its tags named as the draft's elements they were
    // written from, where the repair reported them all), else the original's with its draft;
    // nothing without a project.
    std::optional<std::pair<Shared<PDFInspection>, PDFEdits>> readingOverlaySource();
    // The numbered reading order of `readingOverlaySource`, cached in `overlayCache` under
    // `readingOverlayKey`; no entries without a project.
    const ReadingOverlayModel& readingOverlay();
    // Whether the shown model's tag ids are those of the draft's elements, so picking a tag on
    // the page can select it: always for the original; for the checked output when its tags are
    // named as the draft's elements they were written from (a tag the repair added itself stays
    // unlinked among them), or (for an output checked before repairs reported what they wrote)
    // when the draft rearranges no tags and the output's tag ids are the original's.
    bool readingOverlayLinked();
    // What the page overlay is handed; nothing without a project. Its `select` holds this model
    // weakly.
    std::optional<ReadingOverlayContext> readingOverlayContext();
    std::vector<std::string> diagnosticsDocumentStrings() const;
    // The open and save panels, for sheets that save a file of their own.
    FilePanels& panels() const { return services_.panels; }
    // The engine, for a sheet that runs engine work of its own (the folder inventory).
    const EngineService& engine() const { return services_.engine; }
    // The services of the structure workspace's drafting sheets.
    DraftingServices drafting() const;
    // The engine, image analysis, language model and executor of the image review.
    ImageReviewServices imageReview() const;
    // The services of a batch run: this model's engine, recognition, store, files and clock.
    BatchServices batch() const;
    // Names what a sheet's own run (a batch) is doing now, while it holds the model busy.
    void setSheetRunStage(std::string stageLine);

    // Opening. `startOpen` turns a PDF file into a new saved project; failures go to
    // `completion` when one is given, else to `error`.
    void startOpen(const QUrl& url, Completion completion = {});
    // As `startOpen`, for a file that is already open, such as one an agent chose by identifier
    // in a granted folder: its type and size are checked on the descriptor, and `filename` names
    // the project. The original's place stays unknown, so exports find it by its bytes.
    void startOpen(std::shared_ptr<const FileDescriptor> file, std::string filename,
                   Completion completion);
    // The guided first document: writes the made-up sample into a new private folder (0700) of
    // the temporary folder, opens it through `startOpen` as a project of its own and removes the
    // folder again whatever the outcome. Once it is open, `walkthroughStep` becomes 1. Nothing
    // while busy or under agent control; a failure to write the sample or to open it goes to
    // `error`, a cancelled open says only what `startOpen` says.
    void startWalkthrough();
    void openPanel();
    void openPending();
    // A file handed over by the desktop or a later launch: it opens now when it can, else it
    // waits as `pendingOpen` in place of any file waiting before, and the notice names the file
    // that will open and when, and the one it replaced.
    void requestOpen(QUrl url);
    void openProject(const Uuid& id);
    void recover();
    // A portable backup as a new project; the future fails with the sentence to show.
    QFuture<void> restoreBackup(const QUrl& url, const std::string& passphrase);

    // Updates and saving. Every change of the open project goes through `update`, whose saves
    // reach the store one after another in the order the states were published.
    void update(LocalProject next);
    void saveQuietly();
    // Save at the person's request (Ctrl+S): commits the inspector's typed edits and writes the
    // open project now, after the saves already queued; `saved` goes false until that write has
    // finished, so a save that failed before is tried again and the window says when it holds.
    void saveNow();
    // Cancels the running operation (killing its engine child) and drops a waiting open, then
    // commits typed edits, drains the save queue and writes the project a last time.
    QFuture<void> saveBeforeQuit();
    void renameOpenProject(const std::string& name);
    void setOpenProjectArchived(bool archived);
    void checkpoint(const std::string& name);
    void restoreCheckpoint(const Uuid& checkpoint);

    // Validation. `validate` is the user's entry: it first warns, through `pdfaWarning`, when
    // the draft may break the document's PDF/A claim and that exact draft was not yet accepted.
    void validate();
    // Accepts the PDF/A risks for the current draft and validates.
    void continueAfterPDFAWarning();
    // Writes the draft into a checked output with its evidence and saves the project with both.
    // A given completion hears the outcome instead of `error`; refused while busy or without a
    // project ("unavailable").
    void startValidation(Completion completion = {});

    // Human records bound to the checked output. None of them is a draft edit: undo never
    // removes them. Each either changes the project once (one more revision, modified now,
    // published and saved through `update`) or leaves it as it was.
    //
    // Appends a review result while the stored output still hashes to the evidence's. Silent
    // when there is nothing current to review; the history limit or an invalid record is
    // reported in `error`.
    void recordReview(const std::string& criterion, const std::string& status,
                      const std::string& reviewer, const std::string& method,
                      const std::string& notes);
    // Appends a sign-off of the current output, or throws LocalError with the sentence to show.
    void recordSignOff(const std::string& reviewer, const std::string& role,
                       const std::string& notes);
    // Stores the statement draft (an equal draft changes nothing), or throws LocalError.
    void saveStatementDraft(const AccessibilityStatementDraft& draft);

    // The most review records one evidence holds.
    static constexpr std::size_t reviewHistoryLimit = 5000;

    // Text recognition and derived copies.
    //
    // Reads the text of every page on this computer, showing the page being read in `stage`, and
    // stores it as the project's transcript (a direct save, no undo step), in place of any
    // earlier one. A given completion hears the outcome instead of `error` (before `busy` is
    // cleared); refused while busy or without a project ("unavailable").
    void startRecognition(bool forceOCR, Completion completion = {});
    // Replaces the reviewed text of one transcript page; a text over `transcriptPageLimit`
    // user-perceived characters is refused in `error`. Silent while busy, under agent control or
    // when the page is not in the transcript.
    void correctTranscript(std::int64_t page, const std::string& text);
    // Replaces one recognised line (found by its id) and rebuilds its page's text from the
    // lines. Silent while editing is closed or when the line is not there.
    void correctOCRLine(std::int64_t page, const OCRLine& line);
    // Each makes a new project from the engine's copy of the original, with its origin in
    // `derivedFrom`, and opens it; the source project stays saved as it was. Refused in `error`
    // while the draft holds any edit; silent while editing is closed.
    void createSearchableCopy();
    void createPageCopy(const PagePlan& plan);

    // The most user-perceived characters one corrected transcript page holds.
    static constexpr std::size_t transcriptPageLimit = 100'000;

    // Typed-edit recovery after an interrupted run. The preference `typedRecoveryKey` names the
    // one project whose file holds typed but unapplied inspector edits. None of these changes
    // the project's revision or modification time.
    //
    // Reads the marker into `interruptedProject`; an unreadable marker gives none and stays.
    void checkForInterruptedSession();
    // Forgets the marker, whatever the outcome, and opens the project it named.
    void openInterruptedProject();
    // Keeps the typed edits in the open project, saves quietly and sets the marker.
    void recordTypedRecovery(TypedEditRecovery recovery);
    // Removes kept edits from the open project, saves quietly and removes the marker; nothing
    // at all when the project keeps none.
    void discardTypedRecovery();
    // Removes kept edits and the marker without saving: the caller's save follows.
    void dropTypedRecoveryForSave();

    // Periodic work: every `periodicInterval` until `timer` stops or goes, `autosaveTypedEdits`
    // (when set) keeps or discards typed-edit recovery, and the active working time since the
    // previous cycle is added to the open project, saved quietly once more than
    // `workSaveThreshold` seconds have been added and the model is free.
    void runPeriodicWork(PeriodicTimer& timer, const UserActivity& activity,
                         std::function<void()> autosaveTypedEdits);
    // The person's baseline, clamped to 0...`baselineLimit` minutes (none removes it), and
    // whether reports include working time; saved quietly. Nothing without a project.
    void setWorkPreferences(std::optional<std::int64_t> baselineMinutes, bool includeInReports);

    static constexpr std::chrono::seconds periodicInterval{15};
    static constexpr std::int64_t workSaveThreshold = 59;
    static constexpr std::int64_t baselineLimit = 1'000'000;

    // Plain state: read and written by views and sheets without redrawing anything.
    std::string advisoryCheck = "advisory-bookmarks";
    bool proposeBookmarks = false;
    std::optional<std::string> toolsLink;
    std::optional<std::string> pendingArtifact;
    std::shared_ptr<CancellationFlag> advisoryCancellation;
    mutable std::optional<std::pair<std::string, std::vector<AdvisoryFinding>>> advisoryCache;
    // The scan `refreshAdvisories` runs, and where it runs: a low-priority worker of the
    // application's, or the services' executor when none is given.
    AdvisoryScan advisoryScan = &DocumentModel::scanOnThisComputer;
    Executor* advisoryExecutor = nullptr;
    // The language model on this computer that the drafting sheets ask; none until the
    // application has one, and then those sheets say that no model is available.
    LanguageModelBackend* languageModel = nullptr;
    std::optional<std::int64_t> fixIssuePosition;
    std::optional<std::int64_t> pendingSelectionPage;
    std::optional<std::pair<std::string, std::shared_ptr<const ReadingOverlayModel>>> overlayCache;
    // The checked output's inspection named as the draft (CheckedOutputTags), while it is shown
    // and can be linked so; under `readingOverlayKey`.
    std::optional<std::pair<std::string, std::optional<Shared<PDFInspection>>>> linkedOutputCache;
    const std::optional<Shared<PDFInspection>>& linkedOutput();
    // The reading order of the original's tag tree with the draft, for the revision `key` names
    // (the project's id and revision): its tags and the navigator rows made of them, with the
    // inspection and draft they were made from. A draft that differs from the one before only in
    // element edits prepares the changed elements' tags and rows alone again; `rolesKept` then
    // says whether every changed element kept its role, and `previousKey` names the revision
    // they were prepared from (nothing after a walk of the whole tree).
    struct ReadingOrderCache {
        std::string key;
        Shared<PDFInspection> inspection;
        PDFEdits edits;
        std::vector<ReadingTag> tags;
        std::vector<StructureRow> rows;
        std::optional<std::string> previousKey;
        bool rolesKept = false;
    };
    mutable std::optional<ReadingOrderCache> readingOrderCache;
    // `readingOrderCache` brought up to the open project; needs one.
    const ReadingOrderCache& readingOrder() const;
    // Names a project's revision (its id and revision), as the reading order's cache key.
    static std::string revisionKey(const LocalProject& project);
    // `readingOverlayKey` of `project` with the output switch on or off.
    static std::string overlayKeyOf(const LocalProject& project, bool candidateShown);
    // The reading order of `project`'s revision from a walk of its whole tree; reads nothing
    // else, so it runs on any thread.
    static ReadingOrderCache readingOrderOf(const LocalProject& project);
    // What every view of a project reads as it is shown: its reading order, the page overlay
    // numbered from it and the pages of its failed rules. Over 40,000 tags they take the GUI
    // thread a tenth of a second or more, so the work that opens a project prepares them beside
    // it (`prepare`, on its worker) and `show` takes them as the caches of the shown revision.
    struct Prepared {
        ReadingOrderCache order;
        std::shared_ptr<const ReadingOverlayModel> overlay;
        FailedRulePages failedPages;
    };
    using PreparedViews = std::shared_ptr<Prepared>;
    static PreparedViews prepare(const LocalProject& project);
    // The fix tool the user picked in the advisory sheet; the main window opens it once that
    // sheet has closed.
    std::optional<FixTool> afterAdvisories;
    // A file an open request asked for, waiting until the model is free and no sheet holds a
    // working copy of the open project (`canReplaceProject`).
    std::optional<QUrl> pendingOpen;
    // Commits the inspector's typed but unapplied edits to the draft; installed by the window.
    std::function<void()> saveTypedEdits;
    // An agent job is running: its commit stores the project, so the periodic quiet save of
    // working time waits until it has ended.
    bool agentJobActive = false;

    static constexpr const char* typedRecoveryKey = "typedRecoveryProject";

    // Exports. Each asks for a destination with a save panel and writes one file there in one
    // piece; what it takes from the project before the panel is what it writes. The outcome goes
    // to `notice`, a failure to `error`; a missing precondition or a cancelled panel says
    // nothing. No export changes the project. Writing, reading back and hashing run on the
    // executor.
    //
    // The checked output (or a copy of the original), never over the original file.
    void exportPDF(bool original);
    // The evidence report as JSON or as an HTML page, with working time only when the project's
    // record lets reports include it.
    void exportReport(bool json);
    // The reviewed text of every transcript page, with the method that produced it.
    void exportTranscript();
    // The statement draft as an HTML page for the project's evidence; also while busy.
    void exportStatement(const AccessibilityStatementDraft& draft);

private:
    // Shows `panel`; a confirmed local file goes to `chosen`.
    void askDestination(const SavePanel& panel, std::function<void(std::filesystem::path)> chosen);
    // Runs `write` on the executor, then shows `savedNotice` or the failure's sentence.
    void writeExport(std::function<void()> write, std::string savedNotice);

signals:
    void projectChanged();
    // The PDF being opened came or went (`displayData` without a project).
    void openingFileChanged();
    void selectedNodeChanged();
    void busyChanged();
    void stageChanged();
    void errorChanged();
    void noticeChanged();
    void showCandidateChanged();
    void savedChanged();
    void showReviewChanged();
    void showPageToolsChanged();
    void showToolsChanged();
    void showStructureChanged();
    void showSemanticsChanged();
    void showProjectsChanged();
    void showHistoryChanged();
    void showNavigationChanged();
    void showBackupChanged();
    void showBatchChanged();
    void showStatementChanged();
    void pdfaWarningChanged();
    void showInventoryChanged();
    void showColorsChanged();
    void toolsTabChanged();
    void showComparisonChanged();
    void selectedPageChanged();
    void sidebarSectionChanged();
    void showInspectorChanged();
    void agentControlEnabledChanged();
    void showReadingOrderChanged();
    void showStructurePreviewChanged();
    void fixQueueActiveChanged();
    void fixIssueIDChanged();
    void showAdvisoriesChanged();
    void showOCRChanged();
    void advisoryReportChanged();
    void advisoryStatusChanged();
    // The plain-language setting changed, so the advisory findings may have.
    void advisorySettingChanged();
    void recoveryOfferChanged();
    void interruptedProjectChanged();
    void showDiagnosticsChanged();
    void showWalkthroughIntroChanged();
    void walkthroughStepChanged();
    // `canStepFixQueue` changed: one of its inputs changed its value.
    void canStepFixQueueChanged();
    // `canReplaceProject` changed its value.
    void canReplaceProjectChanged();

private:
    void setProject(std::optional<LocalProject> value);
    void setBusy(bool value);
    void setStage(std::string value);
    void setSaved(bool value);

    // The bytes of the PDF being opened and their SHA-256, from when they are read until the
    // open ends.
    struct OpeningFile {
        std::string filename;
        SharedBytes bytes;
        std::string sha256;
    };

    template <class T> void publish(T& field, T value, void (DocumentModel::*changed)()) {
        if constexpr (std::equality_comparable<T>) {
            if (field == value)
                return;
        }
        field = std::move(value);
        emit(this->*changed)();
    }

    // The busy protocol.
    void begin(const char* stageLine);
    void end();
    std::shared_ptr<CancellationFlag> freshCancellation();
    void commitTypedEdits();
    // Keeps `last` at the value of `gate` and emits `changed` whenever one of `inputs` changes
    // that value.
    using Signal = void (DocumentModel::*)();
    void followGate(bool& last, bool (DocumentModel::*gate)() const, Signal changed,
                    const std::vector<Signal>& inputs);
    // Emits `canStepFixQueueChanged` whenever an input of the gate changes its value.
    void followFixQueueGate();
    // Emits `canReplaceProjectChanged` whenever `canReplaceProject` changes its value.
    void followOpeningGate();
    // Closes the sheets that hold a working copy: one opened while an open was already running,
    // when the opened project is shown. Editing was closed all the while, so it holds no work.
    void closeWorkingCopySheets();
    // The advisory findings read the plain-language setting, which the Settings window and the
    // advisory sheet both change: each change clears `advisoryCache`.
    void followAdvisorySetting();
    // The id of the element `open` selects for an alternative-text tool; none when no element
    // of its roles lacks a text it may take.
    std::optional<std::string> alternativeTarget(const FixTool& tool) const;

    // Shows an opened project: selection, page, output switch and `saved` start afresh. With
    // `prepared` (made from `opened`), its views start from what was prepared.
    void show(LocalProject opened, PreparedViews prepared = nullptr);
    // Ends a long operation that reports to an optional completion: success or the failure
    // goes to the completion when one is given; without one a failure goes to `error`, and a
    // cancellation always sets `cancelledNotice`.
    void finish(const Completion& completion, std::exception_ptr failure,
                const char* cancelledNotice);
    // Ends a long operation that started from `copy` with its result: `apply` writes the result
    // into the project as `joinResult` joins it, which is saved and then published, joined again
    // to whatever was published during the save. `done` then sets the outcome before the
    // operation ends. A failed save publishes nothing.
    void saveResult(const LocalProject& copy, ResultChange apply, std::function<void()> done,
                    const Completion& completion, const char* cancelledNotice);
    // Publishes a saved result when nothing was published since `joinedAt`; otherwise `apply`
    // joins the newer state as it joined `from`, the state the operation started from, as one
    // more revision after `saved`, saved behind that state's saves.
    void publishResult(LocalProject from, LocalProject saved, std::uint64_t joinedAt,
                       const ResultChange& apply);
    // Runs the engine's copy of the open project and opens it as a new project.
    using CopyRun = std::function<std::pair<SharedBytes, PDFInspection>(
        const EngineService&, const LocalProject&, CancellationFlag&)>;
    void createCopy(const DerivedCopyKind& kind, CopyRun run);
    // One cycle of periodic work.
    void periodicCycle(ActiveWorkClock& clock, std::int64_t& unsaved, const UserActivity& activity,
                       const std::function<void()>& autosaveTypedEdits);
    // Publishes a change that is no edit (no revision) and saves it quietly.
    void publishQuietly(LocalProject changed);
    // Ends a long operation with its failure in `error`.
    void fail(std::exception_ptr failure);
    void showOpenedProject(std::pair<LocalProject, PreparedViews> opened);
    // `project` with its views prepared, on the executor.
    QFuture<std::pair<LocalProject, PreparedViews>> preparing(LocalProject project);
    // Opening's common road: `read` runs on the executor and gives the PDF's bytes (nothing to
    // read refuses the open), the engine inspects them and the new project is saved and shown.
    void openInspected(std::string filename, std::function<Bytes()> read, std::optional<QUrl> url,
                       Completion completion);
    void setOpening(std::optional<OpeningFile> file);
    QFuture<LocalProject> completingMigration(LocalProject project);
    // A project an earlier version of the engine inspected, inspected again with its drafts
    // carried over to the fresh reading and saved; as it was when the fresh inspection fails,
    // lists other tags, or does not fit the carried-over draft.
    QFuture<ReinspectedProject> refreshingPageMap(LocalProject project);

    // Queues a save of `copy` behind the last one; `update` is the number of the update whose
    // state it writes, or nothing for a quiet save.
    void queueSave(LocalProject copy, std::optional<std::uint64_t> update);
    void finishSave(QFuture<void> written, std::optional<std::uint64_t> update);
    LocalProject editableCopy() const;
    // The evidence of the open project when the model is free and its stored output still
    // hashes to the evidence's output hash, as worked out off the GUI thread; else nothing.
    std::optional<ValidationEvidence> currentEvidence() const;
    // Stores changed evidence as one more revision of the open project.
    void updateEvidence(ValidationEvidence evidence);

    DocumentServices services_;

    std::optional<LocalProject> project_;
    std::optional<OpeningFile> opening_;
    std::optional<std::string> selectedNode_;
    bool busy_ = false;
    std::string stage_;
    std::optional<std::string> error_;
    std::optional<std::string> notice_;
    bool showCandidate_ = false;
    bool saved_ = true;
    bool showReview_ = false;
    bool showPageTools_ = false;
    bool showTools_ = false;
    bool showStructure_ = false;
    bool showSemantics_ = false;
    bool showProjects_ = false;
    bool showHistory_ = false;
    bool showNavigation_ = false;
    bool showBackup_ = false;
    bool showBatch_ = false;
    bool showStatement_ = false;
    std::optional<PdfaWarning> pdfaWarning_;
    bool showInventory_ = false;
    bool showColors_ = false;
    std::string toolsTab_{"Text"};
    bool showComparison_ = false;
    std::optional<std::int64_t> selectedPage_;
    std::string sidebarSection_{"Structure"};
    bool showInspector_ = true;
    bool agentControlEnabled_ = false;
    bool showReadingOrder_ = false;
    bool showStructurePreview_ = false;
    bool fixQueueActive_ = false;
    std::optional<std::string> fixIssueID_;
    bool showAdvisories_ = false;
    bool showOCR_ = false;
    std::optional<AdvisoryReport> advisoryReport_;
    std::optional<std::string> advisoryStatus_;
    std::optional<TypedEditRecovery> recoveryOffer_;
    std::optional<Uuid> interruptedProject_;
    bool showDiagnostics_ = false;
    bool showWalkthroughIntro_ = false;
    std::optional<std::int64_t> walkthroughStep_;
    // The gates' values at their last signal.
    bool canStepFixQueue_ = false;
    bool canReplaceProject_ = true;
    // Raised by every advisory run: only the run of the current number publishes.
    std::uint64_t advisoryRun_ = 0;

    std::optional<std::pair<Uuid, PDFEdits>> acknowledgedPDFA_;
    std::shared_ptr<CancellationFlag> cancellation_ = std::make_shared<CancellationFlag>();
    std::optional<QUrl> originalURL_;
    // The most recently queued save; finished when every queued save has finished.
    std::optional<QFuture<void>> lastSave_;
    // The number of the newest published state: raised by every update and every open, so only
    // the save of the newest update marks the project saved.
    std::uint64_t newestUpdate_ = 0;
    // The number of projects published so far, whatever published them.
    std::uint64_t publishedProjects_ = 0;
    mutable FailedRulePages failedRulePages_;
    // The `readingOrderCache` key of the tags the cached overlay was numbered from; nothing when
    // it shows the checked output.
    std::optional<std::string> overlayOrder_;
    // Brings the progress of detached work back to this model.
    QueuedCalls queued_{this};
    // The hash of the open project's checked output.
    CandidateHash candidateHash_{services_.executor, this};

    // Draft edits: one member per kind of repair a workspace makes. Each checks that editing is
    // open, validates the new values against the PDF's inspection and makes them the draft in one
    // undoable change (a draft equal to the current one records nothing), publishes and saves the
    // project through `update` and then shows its notice. The throwing members throw LocalError
    // with the sentence to show and change nothing; the others do nothing while editing is
    // closed and report a refusal, where they report one, in `error`.
public:
    // Sets an advisory finding aside (a project list, not part of the draft; not undoable).
    void setAdvisoryAside(const std::string& key);
    void setElementLanguage(const std::string& id, const std::string& language);
    // An empty list removes every colour instruction.
    void applyColors(std::vector<ColorEdit> colors);
    // Dismisses a low-contrast graphic or brings it back (a project list; not undoable).
    void setGraphicDismissed(const std::string& id, bool dismissed);
    // Makes `items` the structure plan. The plan owns tag properties and reading order: pending
    // element and order edits are refused unless the plan includes them, and then cleared.
    void applyStructure(std::vector<StructureItem> items, bool includesPendingEdits);
    // The plan with its pending edits, then the engine's tagging notes (not undoable).
    void applyStructure(std::vector<StructureItem> items,
                        std::optional<std::map<std::string, TaggingNote>> notes);
    // Moves the selected element among its siblings (-1 earlier, +1 later in reading order).
    void moveSelected(int offset);
    // Kind "forms" relabels a form field, "links" describes a link.
    void changeLabels(const std::string& kind, const std::string& id, const std::string& label);
    // The whole new outline and page-label table, stored as given (empty lists too: they remove
    // the outline and the labels); no table leaves the draft's labels, or the document's own, as
    // they are. Bookmark edits of the old outline are dropped.
    void applyNavigation(std::vector<OutlineEntry> outline,
                         std::optional<std::vector<PageLabelRange>> labels);
    // Role map, Unicode maps and fonts to embed; an absent list leaves no instruction.
    void applySemantics(std::optional<std::vector<RoleMappingEdit>> roles,
                        std::optional<std::vector<UnicodeMapEdit>> fonts,
                        std::optional<std::vector<std::string>> embed);
    void applyNewFields(std::vector<NewFieldEdit> fields);
    void changeButtonState(const std::string& id, const std::string& state);

    // Stores a project the agent bridge has already changed, as one more revision with a line of
    // agent history, and publishes it once it is saved. The agent's work (its draft with the
    // draft's history, checked output and evidence, and the agent history) joins the open
    // project as a validation result does, so working time, kept typed edits, a rename or an
    // archive made before or during the save stay. Needs no open editing but a free model; the
    // future fails with AgentFailure "busy" or "history_full", or with the store's error, and
    // then nothing is published.
    QFuture<void> commitAgent(LocalProject changed, const std::string& client,
                              const std::string& action);
    // The SHA-256 of `output` when it is the open project's checked output (a copy of the project
    // shares it) and its hash has been worked out off the GUI thread; nothing otherwise.
    std::optional<std::string> knownOutputSHA256(const SharedBytes& output) const {
        return candidateHash_.of(output);
    }

    // The most agent history lines one project holds.
    static constexpr std::size_t agentHistoryLimit = 5000;

private:
    // Writes into the draft; throws LocalError to refuse.
    using DraftEdit = std::function<void(const PDFInspection&, PDFEdits&)>;
    // The edit pattern for the throwing members: `unavailable` is thrown while editing is closed.
    void editDraft(const char* unavailable, const DraftEdit& edit, const char* notice);
    // The edit pattern for the members that never throw: silent while editing is closed, and a
    // refusal goes to `error`.
    void editDraftReporting(const DraftEdit& edit, const char* notice);
    // Makes `draft` the open project's draft, publishes and saves it, then shows `notice` (none
    // when null).
    void commitDraft(PDFEdits draft, const char* notice);
};

} // namespace pelorin
