#include "Pelorin/model/document/DocumentModel.h"
#include "core/model/PDFInspection.h"

#include "core/guidance/FixQueue.h"

#include <algorithm>

namespace pelorin {

namespace {

// Whether a recognised page of the transcript holds a line to review.
bool holdsRecognisedLines(const LocalProject& project) {
    if (!project.transcript)
        return false;
    const auto& pages = project.transcript->pages;
    return std::any_of(pages.begin(), pages.end(), [](const TranscriptPage& page) {
        return page.lines && !page.lines->empty();
    });
}

} // namespace

std::vector<FixIssue> DocumentModel::fixIssues() const {
    if (!project_)
        return {};
    return FixQueue::issues(*project_->inspection, project_->evidence, advisoryFindings(),
                            &failedRulePages());
}

std::optional<FixIssue> DocumentModel::currentFixIssue() const {
    if (!fixIssueID_)
        return std::nullopt;
    for (FixIssue& issue : fixIssues()) {
        if (issue.id == *fixIssueID_)
            return std::move(issue);
    }
    return std::nullopt;
}

bool DocumentModel::toolSheetOpen() const {
    return showReview_ || showColors_ || showTools_ || showStructure_ || showSemantics_ ||
           showNavigation_ || showHistory_ || showComparison_ || showStructurePreview_ ||
           showAdvisories_ || showOCR_;
}

bool DocumentModel::canStepFixQueue() const {
    return project_ && !busy_ && !agentControlEnabled_ && !toolSheetOpen();
}

void DocumentModel::followGate(bool& last, bool (DocumentModel::*gate)() const, Signal changed,
                               const std::vector<Signal>& inputs) {
    last = (this->*gate)();
    const auto inputChanged = [this, &last, gate, changed] {
        const bool now = (this->*gate)();
        if (now == last)
            return;
        last = now;
        emit(this->*changed)();
    };
    for (const Signal input : inputs)
        connect(this, input, this, inputChanged);
}

void DocumentModel::followFixQueueGate() {
    followGate(canStepFixQueue_, &DocumentModel::canStepFixQueue,
               &DocumentModel::canStepFixQueueChanged,
               {&DocumentModel::projectChanged, &DocumentModel::busyChanged,
                &DocumentModel::agentControlEnabledChanged, &DocumentModel::showReviewChanged,
                &DocumentModel::showColorsChanged, &DocumentModel::showToolsChanged,
                &DocumentModel::showStructureChanged, &DocumentModel::showSemanticsChanged,
                &DocumentModel::showNavigationChanged, &DocumentModel::showHistoryChanged,
                &DocumentModel::showComparisonChanged, &DocumentModel::showStructurePreviewChanged,
                &DocumentModel::showAdvisoriesChanged, &DocumentModel::showOCRChanged});
}

void DocumentModel::stepFixQueue(std::int64_t by) {
    if (!canStepFixQueue())
        return;
    setFixQueueActive(true);
    const std::vector<FixIssue> issues = fixIssues();
    const std::optional<FixIssue> next = FixQueue::step(fixIssueID_, fixIssuePosition, by, issues);
    if (!next) {
        fixIssuePosition.reset();
        setFixIssueID(std::nullopt);
        return;
    }
    // The position first, so that whoever hears of the new issue finds both in step.
    fixIssuePosition = FixQueue::position(next->id, issues);
    setFixIssueID(next->id);
    if (!next->needsValidation && !opensSheet(next->tool))
        open(next->tool);
}

std::optional<std::string> DocumentModel::alternativeTarget(const FixTool& tool) const {
    if (!project_)
        return std::nullopt;
    for (const PDFNode& node : project_->inspection->nodes) {
        if (node.alt.empty() && node.canChangeAlt &&
            std::find(tool.roles.begin(), tool.roles.end(), node.role) != tool.roles.end())
            return node.id;
    }
    return std::nullopt;
}

void DocumentModel::open(const FixTool& tool) {
    using Kind = FixTool::Kind;
    switch (tool.kind) {
    case Kind::tools:
        // Once text has been recognised, the text issue is mended by reviewing its lines.
        if (tool.name == "Text" && project_ && holdsRecognisedLines(*project_))
            return setShowOCR(true);
        setToolsTab(tool.name);
        return setShowTools(true);
    case Kind::alternative:
        if (const std::optional<std::string> target = alternativeTarget(tool)) {
            setSelectedNode(*target);
            return setShowInspector(true);
        }
        return setShowStructure(true);
    case Kind::checkedPage:
        if (!project_ || !project_->candidate)
            return setSidebarSection("Checks");
        setShowCandidate(true);
        pendingSelectionPage = tool.page;
        setSelectedNode(std::nullopt);
        setSelectedPage(tool.page);
        // The window takes the queued page when the selection changes; when nothing was
        // selected the page is already shown and must not move a later selection's canvas.
        pendingSelectionPage.reset();
        return;
    case Kind::advisories:
        advisoryCheck = tool.name;
        return setShowAdvisories(true);
    case Kind::structure:
        return setShowStructure(true);
    case Kind::navigation:
        return setShowNavigation(true);
    case Kind::colors:
        return setShowColors(true);
    case Kind::semantics:
        return setShowSemantics(true);
    case Kind::review:
        return setShowReview(true);
    case Kind::inspector:
        return setShowInspector(true);
    case Kind::checks:
        return setSidebarSection("Checks");
    }
}

bool DocumentModel::opensSheet(const FixTool& tool) const {
    using Kind = FixTool::Kind;
    switch (tool.kind) {
    case Kind::checkedPage:
    case Kind::inspector:
    case Kind::checks:
        return false;
    case Kind::alternative:
        return !alternativeTarget(tool);
    case Kind::tools:
    case Kind::advisories:
    case Kind::structure:
    case Kind::navigation:
    case Kind::colors:
    case Kind::semantics:
    case Kind::review:
        return true;
    }
    return true;
}

} // namespace pelorin
