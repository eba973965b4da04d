#include "Pelorin/model/document/DocumentModel.h"
#include "Pelorin/model/settings/Preferences.h"
#include "core/model/PDFInspection.h"
#include "core/structure/CheckedOutputTags.h"

#include <QPointer>

#include <algorithm>
#include <set>

namespace pelorin {

namespace {

// The inspection shown while no document is open: untagged, with an empty but present
// marked-content section. Built directly so no text is parsed at start-up.
const PDFInspection& emptyInspection() {
    static const PDFInspection empty = [] {
        PDFInspection inspection;
        inspection.nodeMarks.emplace();
        inspection.unmarked.emplace();
        return inspection;
    }();
    return empty;
}

constexpr const char* pageClickHintKey = "pageClickHintShown";

} // namespace

std::string DocumentModel::readingOverlayKey() const {
    return project_ ? overlayKeyOf(*project_, showCandidate_) : std::string();
}

std::string DocumentModel::overlayKeyOf(const LocalProject& project, bool candidateShown) {
    return revisionKey(project) + (candidateShown ? " true" : " false");
}

const std::optional<Shared<PDFInspection>>& DocumentModel::linkedOutput() {
    std::string key = readingOverlayKey();
    if (linkedOutputCache && linkedOutputCache->first == key)
        return linkedOutputCache->second;
    std::optional<Shared<PDFInspection>> linked;
    if (project_ && showCandidate_ && project_->candidate && project_->evidence) {
        std::set<std::string, std::less<>> draft;
        for (const StructureRow& row : structureRows())
            draft.insert(row.id);
        if (auto named = CheckedOutputTags::asDraft(*project_->evidence->inspection, draft))
            linked.emplace(std::move(*named));
    }
    linkedOutputCache.emplace(std::move(key), std::move(linked));
    return linkedOutputCache->second;
}

std::optional<std::pair<Shared<PDFInspection>, PDFEdits>> DocumentModel::readingOverlaySource() {
    if (!project_)
        return std::nullopt;
    if (showCandidate_ && project_->candidate && project_->evidence)
        return std::pair{linkedOutput().value_or(project_->evidence->inspection), PDFEdits{}};
    return std::pair{project_->inspection, project_->edits};
}

const ReadingOverlayModel& DocumentModel::readingOverlay() {
    static const ReadingOverlayModel none(emptyInspection(), PDFEdits{});
    if (!project_)
        return none;
    // Every change of the project raises its revision, and the key names the shown document too.
    std::string key = readingOverlayKey();
    if (overlayCache && overlayCache->first == key)
        return *overlayCache->second;
    if (showCandidate_ && project_->candidate && project_->evidence) {
        const auto source = readingOverlaySource();
        overlayCache.emplace(std::move(key), std::make_shared<const ReadingOverlayModel>(
                                                 *source->first, source->second));
        overlayOrder_.reset();
        return *overlayCache->second;
    }
    // The overlay numbers the tags that hold content by their ids, parents, roles and marks;
    // element edits that kept every role leave it as it was, and so does a switch of the output
    // while the original is shown (`overlayOrder_` names the original's tags only).
    const ReadingOrderCache& order = readingOrder();
    const bool unchanged =
        overlayCache && overlayOrder_ &&
        (*overlayOrder_ == order.key ||
         (order.previousKey && *overlayOrder_ == *order.previousKey && order.rolesKept));
    std::shared_ptr<const ReadingOverlayModel> model =
        unchanged ? overlayCache->second
                  : std::make_shared<const ReadingOverlayModel>(*project_->inspection,
                                                                project_->edits, order.tags);
    overlayCache.emplace(std::move(key), std::move(model));
    overlayOrder_ = order.key;
    return *overlayCache->second;
}

bool DocumentModel::readingOverlayLinked() {
    if (!project_ || !showCandidate_ || !project_->candidate || !project_->evidence)
        return true;
    if (linkedOutput())
        return true;
    if (project_->edits.structure || !project_->edits.orders.empty())
        return false;
    const std::vector<PDFNode>& shown = project_->evidence->inspection->nodes;
    const std::vector<PDFNode>& original = project_->inspection->nodes;
    return std::equal(shown.begin(), shown.end(), original.begin(), original.end(),
                      [](const PDFNode& a, const PDFNode& b) { return a.id == b.id; });
}

std::optional<ReadingOverlayContext> DocumentModel::readingOverlayContext() {
    if (!project_)
        return std::nullopt;
    readingOverlay();
    ReadingOverlayContext context;
    context.model = overlayCache->second;
    context.modelKey = overlayCache->first;
    context.selectedTag = selectedNode_;
    context.showAll = showReadingOrder_;
    context.linked = readingOverlayLinked();
    context.select = [model = QPointer<DocumentModel>(this)](const std::string& tagID,
                                                             std::int64_t page) {
        if (!model)
            return;
        if (CheckedOutputTags::isUnlinked(tagID)) {
            model->setNotice("This tag was added by a repair and has no element in the sidebar.");
            return;
        }
        if (model->selectedNode() != tagID) {
            model->pendingSelectionPage = page;
            model->setSelectedNode(tagID);
        }
        model->setSidebarSection("Structure");
        model->setShowInspector(true);
        Preferences& preferences = model->preferences();
        if (!preferences.value(pageClickHintKey).value_or(false).toBool()) {
            preferences.setValue(pageClickHintKey, true);
            model->setNotice("Clicking tagged content selects its tag. Hold Ctrl and drag to "
                             "select text instead.");
        }
    };
    return context;
}

} // namespace pelorin
