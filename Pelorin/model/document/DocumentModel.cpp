#include "Pelorin/model/document/DocumentModel.h"

#include "Pelorin/model/document/DocumentStrings.h"
#include "Pelorin/model/structure/HeaderCandidates.h"

#include <algorithm>

namespace pelorin {

DocumentModel::DocumentModel(DocumentServices services, QObject* parent)
    : QObject(parent), services_(services) {
    followFixQueueGate();
    followOpeningGate();
    followAdvisorySetting();
}

void DocumentModel::setProject(std::optional<LocalProject> value) {
    ++publishedProjects_;
    candidateHash_.follow(value ? value->candidate : std::nullopt);
    publish(project_, std::move(value), &DocumentModel::projectChanged);
}

void DocumentModel::setSelectedNode(std::optional<std::string> value) {
    publish(selectedNode_, std::move(value), &DocumentModel::selectedNodeChanged);
}

void DocumentModel::setBusy(bool value) {
    publish(busy_, value, &DocumentModel::busyChanged);
}

void DocumentModel::setStage(std::string value) {
    publish(stage_, std::move(value), &DocumentModel::stageChanged);
}

void DocumentModel::setNotice(std::optional<std::string> value) {
    publish(notice_, std::move(value), &DocumentModel::noticeChanged);
}

void DocumentModel::setShowCandidate(bool value) {
    publish(showCandidate_, value, &DocumentModel::showCandidateChanged);
}

void DocumentModel::setSaved(bool value) {
    publish(saved_, value, &DocumentModel::savedChanged);
}

void DocumentModel::setShowReview(bool value) {
    publish(showReview_, value, &DocumentModel::showReviewChanged);
}

void DocumentModel::setShowPageTools(bool value) {
    publish(showPageTools_, value, &DocumentModel::showPageToolsChanged);
}

void DocumentModel::setShowTools(bool value) {
    publish(showTools_, value, &DocumentModel::showToolsChanged);
}

void DocumentModel::setShowStructure(bool value) {
    publish(showStructure_, value, &DocumentModel::showStructureChanged);
}

void DocumentModel::setShowSemantics(bool value) {
    publish(showSemantics_, value, &DocumentModel::showSemanticsChanged);
}

void DocumentModel::setShowProjects(bool value) {
    publish(showProjects_, value, &DocumentModel::showProjectsChanged);
}

void DocumentModel::setShowHistory(bool value) {
    publish(showHistory_, value, &DocumentModel::showHistoryChanged);
}

void DocumentModel::setShowNavigation(bool value) {
    publish(showNavigation_, value, &DocumentModel::showNavigationChanged);
}

void DocumentModel::setShowBackup(bool value) {
    publish(showBackup_, value, &DocumentModel::showBackupChanged);
}

void DocumentModel::setShowBatch(bool value) {
    publish(showBatch_, value, &DocumentModel::showBatchChanged);
}

void DocumentModel::setShowStatement(bool value) {
    publish(showStatement_, value, &DocumentModel::showStatementChanged);
}

void DocumentModel::setPdfaWarning(std::optional<PdfaWarning> value) {
    publish(pdfaWarning_, std::move(value), &DocumentModel::pdfaWarningChanged);
}

void DocumentModel::setShowInventory(bool value) {
    publish(showInventory_, value, &DocumentModel::showInventoryChanged);
}

void DocumentModel::setShowColors(bool value) {
    publish(showColors_, value, &DocumentModel::showColorsChanged);
}

void DocumentModel::setToolsTab(std::string value) {
    publish(toolsTab_, std::move(value), &DocumentModel::toolsTabChanged);
}

void DocumentModel::setShowComparison(bool value) {
    publish(showComparison_, value, &DocumentModel::showComparisonChanged);
}

void DocumentModel::setSelectedPage(std::optional<std::int64_t> value) {
    publish(selectedPage_, std::move(value), &DocumentModel::selectedPageChanged);
}

void DocumentModel::setSidebarSection(std::string value) {
    publish(sidebarSection_, std::move(value), &DocumentModel::sidebarSectionChanged);
}

void DocumentModel::setShowInspector(bool value) {
    publish(showInspector_, value, &DocumentModel::showInspectorChanged);
}

void DocumentModel::setAgentControlEnabled(bool value) {
    publish(agentControlEnabled_, value, &DocumentModel::agentControlEnabledChanged);
}

void DocumentModel::setShowReadingOrder(bool value) {
    publish(showReadingOrder_, value, &DocumentModel::showReadingOrderChanged);
}

void DocumentModel::setShowStructurePreview(bool value) {
    publish(showStructurePreview_, value, &DocumentModel::showStructurePreviewChanged);
}

void DocumentModel::setFixQueueActive(bool value) {
    publish(fixQueueActive_, value, &DocumentModel::fixQueueActiveChanged);
}

void DocumentModel::setFixIssueID(std::optional<std::string> value) {
    publish(fixIssueID_, std::move(value), &DocumentModel::fixIssueIDChanged);
}

void DocumentModel::setShowAdvisories(bool value) {
    publish(showAdvisories_, value, &DocumentModel::showAdvisoriesChanged);
}

void DocumentModel::setShowOCR(bool value) {
    publish(showOCR_, value, &DocumentModel::showOCRChanged);
}

void DocumentModel::setAdvisoryReport(std::optional<AdvisoryReport> value) {
    publish(advisoryReport_, std::move(value), &DocumentModel::advisoryReportChanged);
}

void DocumentModel::setAdvisoryStatus(std::optional<std::string> value) {
    publish(advisoryStatus_, std::move(value), &DocumentModel::advisoryStatusChanged);
}

void DocumentModel::setRecoveryOffer(std::optional<TypedEditRecovery> value) {
    publish(recoveryOffer_, std::move(value), &DocumentModel::recoveryOfferChanged);
}

void DocumentModel::setInterruptedProject(std::optional<Uuid> value) {
    publish(interruptedProject_, std::move(value), &DocumentModel::interruptedProjectChanged);
}

void DocumentModel::setShowDiagnostics(bool value) {
    publish(showDiagnostics_, value, &DocumentModel::showDiagnosticsChanged);
}

void DocumentModel::setShowWalkthroughIntro(bool value) {
    publish(showWalkthroughIntro_, value, &DocumentModel::showWalkthroughIntroChanged);
}

void DocumentModel::setWalkthroughStep(std::optional<std::int64_t> value) {
    publish(walkthroughStep_, std::move(value), &DocumentModel::walkthroughStepChanged);
}

void DocumentModel::setError(std::optional<std::string> value) {
    publish(error_, std::move(value), &DocumentModel::errorChanged);
    if (error_)
        services_.diagnostics.record(*error_, diagnosticsDocumentStrings());
}

void DocumentModel::cancel() {
    cancellation_->cancel();
}

bool DocumentModel::canEdit() const {
    return canValidate() && project_->inspection->repairBarriers.empty();
}

bool DocumentModel::canValidate() const {
    return project_ && !busy_ && !agentControlEnabled_;
}

bool DocumentModel::canExport() const {
    return !busy_ && !agentControlEnabled_ && project_ && project_->candidate;
}

std::optional<SharedBytes> DocumentModel::displayData() const {
    if (!project_)
        return opening_ ? std::optional(opening_->bytes) : std::nullopt;
    if (showCandidate_ && project_->candidate)
        return *project_->candidate;
    return project_->original;
}

std::optional<std::string> DocumentModel::openingFilename() const {
    if (project_ || !opening_)
        return std::nullopt;
    return opening_->filename;
}

std::string DocumentModel::displayIdentity() const {
    if (!project_)
        return opening_ ? opening_->sha256 : std::string();
    if (showCandidate_)
        return project_->evidence ? project_->evidence->outputSHA256 : std::string();
    return project_->inspection->sha256;
}

std::optional<PDFNode> DocumentModel::selected() const {
    if (!project_ || !selectedNode_)
        return std::nullopt;
    const auto& nodes = project_->inspection->nodes;
    const auto found = std::find_if(nodes.begin(), nodes.end(),
                                    [&](const PDFNode& node) { return node.id == *selectedNode_; });
    if (found == nodes.end())
        return std::nullopt;
    return *found;
}

std::vector<PDFNode> DocumentModel::headerCandidates() const {
    if (!project_ || !selected())
        return {};
    return pelorin::headerCandidates(*project_->inspection, project_->edits, *selectedNode_);
}

std::vector<std::string> DocumentModel::diagnosticsDocumentStrings() const {
    return project_ ? DocumentStrings::of(*project_) : std::vector<std::string>();
}

void DocumentModel::begin(const char* stageLine) {
    setBusy(true);
    setStage(stageLine);
}

void DocumentModel::end() {
    // The stage goes first: an observer of `busy` may start the next operation at once, and
    // that operation's stage must stay.
    setStage({});
    setBusy(false);
}

bool DocumentModel::beginSheetRun(const char* stageLine) {
    if (busy_ || agentControlEnabled_)
        return false;
    begin(stageLine);
    return true;
}

void DocumentModel::endSheetRun() {
    end();
}

std::shared_ptr<CancellationFlag> DocumentModel::freshCancellation() {
    cancellation_ = std::make_shared<CancellationFlag>();
    return cancellation_;
}

void DocumentModel::commitTypedEdits() {
    if (saveTypedEdits)
        saveTypedEdits();
}

void DocumentModel::show(LocalProject opened, PreparedViews prepared) {
    const auto& nodes = opened.inspection->nodes;
    auto first = nodes.empty() ? std::nullopt : std::optional(nodes.front().id);
    ++newestUpdate_;
    closeWorkingCopySheets();
    if (prepared) {
        // The overlay of the original, under its key once the output switch is off.
        overlayCache.emplace(overlayKeyOf(opened, false), std::move(prepared->overlay));
        overlayOrder_ = prepared->order.key;
        readingOrderCache = std::move(prepared->order);
        failedRulePages_ = std::move(prepared->failedPages);
    }
    setProject(std::move(opened));
    setSelectedNode(std::move(first));
    setSaved(true);
    setShowCandidate(false);
    setSelectedPage(std::nullopt);
}

} // namespace pelorin
