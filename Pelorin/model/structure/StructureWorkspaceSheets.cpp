#include "Pelorin/model/structure/StructureWorkspaceModel.h"

#include "core/base/LocalError.h"
#include "core/base/Uuid.h"
#include "core/checks/HiddenText.h"
#include "core/recognition/ImageDescriptionDraft.h"
#include "core/structure/StructurePlan.h"

#include <QPointer>

#include <exception>
#include <utility>

namespace pelorin {

namespace {

constexpr const char* sheetEditingUnavailable = "Editing is unavailable.";

} // namespace

void StructureWorkspaceModel::refreshOverlay() {
    if (!host_.project())
        return;
    planReplaced();
    rebuildRows();
    announcePlan();
}

void StructureWorkspaceModel::announcePlan() {
    requestPreview();
    // The list shows the new order at once, with the labels it had until the preview arrives
    // (an executor that ran the work in place has delivered it already).
    if (preparingPreview_)
        emit planChanged();
}

void StructureWorkspaceModel::requestPreview() {
    if (!host_.project())
        return;
    const Shared<PDFInspection>& inspection = host_.project()->inspection;
    const std::uint64_t request = ++request_;
    preparingPreview_ = true;
    // The work reads the plan through a share (`sharedPlan`), which goes back to be let go on
    // this thread, after the reading. It copies the plan and lets the share go at once, so a
    // change made while the preview is worked out seldom has to copy the plan.
    host_.preparation().post([shared = sharedPlan(), inspection, post = calls_.directPoster(),
                              self = this, request]() mutable {
        std::shared_ptr<PlanPreview> preview;
        try {
            const std::vector<StructureItem> plan = *shared;
            shared.reset();
            preview = std::make_shared<PlanPreview>(PlanPreview::of(plan, *inspection));
        } catch (const std::exception&) {
            // Out of memory: the list keeps the labels and overlay it has.
        }
        post([self, request, inspection, preview] {
            if (!preview) {
                if (request == self->request_)
                    self->preparingPreview_ = false;
            } else if (self->current(request, inspection)) {
                self->previewed(inspection, std::move(*preview));
            } else if (request == self->request_ && self->host_.project()) {
                self->requestPreview(); // the document changed meanwhile
            }
        });
    });
}

void StructureWorkspaceModel::previewed(const Shared<PDFInspection>& inspection,
                                        PlanPreview preview) {
    preparingPreview_ = false;
    structureText_.emplace(std::move(preview.text));
    overlayModel_ = std::move(preview.overlay);
    overlayKey_ = Uuid::random().text();
    // Labels come from the preview.
    parentCandidates_.reset();
    headerCells_.reset();
    if (preview.valid)
        validatedAgainst_ = inspection;
    emit planChanged();
}

std::optional<ReadingOverlayContext> StructureWorkspaceModel::overlayContext() {
    if (!overlayModel_)
        return std::nullopt;
    ReadingOverlayContext context;
    context.model = overlayModel_;
    context.modelKey = overlayKey_;
    context.selectedTag = selected_;
    context.showAll = false;
    context.linked = true;
    context.select = [model = QPointer(this)](const std::string& tagID, std::int64_t) {
        if (model)
            model->setSelected(tagID);
    };
    return context;
}

void StructureWorkspaceModel::markPendingArtifact(const PDFInspection& inspection) {
    const std::optional<std::string> content = std::exchange(pendingArtifact_, std::nullopt);
    if (!content)
        return;
    std::pair<std::vector<StructureItem>, std::string> marked;
    if (!reporting([&] { marked = HiddenText::markingArtifact(*content, *plan_, inspection); }))
        return;
    setPlan(std::move(marked.first));
    // The artifact becomes the selection without the previous element's fields being applied.
    restoreSelection(std::move(marked.second));
    load();
}

bool StructureWorkspaceModel::showing(HostedSheet sheet) const {
    return showing_.contains(sheet);
}

void StructureWorkspaceModel::open(HostedSheet sheet) {
    if (!prepared_ || !apply() || showing_.contains(sheet))
        return;
    showing_.insert(sheet);
    emit sheetsChanged();
}

void StructureWorkspaceModel::close(HostedSheet sheet) {
    if (showing_.erase(sheet) > 0)
        emit sheetsChanged();
}

bool StructureWorkspaceModel::hasContent(HostedSheet sheet) const {
    switch (sheet) {
    case HostedSheet::grouping:
        return selected_.has_value();
    case HostedSheet::tableWorkspace:
        return host_.project() && tableFound();
    case HostedSheet::suggestions:
    case HostedSheet::regions:
    case HostedSheet::proposing:
    case HostedSheet::imageReview:
        break;
    }
    return host_.project().has_value();
}

void StructureWorkspaceModel::groupingResult(std::vector<StructureItem> next) {
    const PDFInspection* checked = inspection();
    if (!checked)
        return;
    StructurePlan::validate(next, *checked);
    setPlan(std::move(next));
    load();
}

void StructureWorkspaceModel::suggestionResult(std::vector<StructureItem> next) {
    // The sheet validated the plan before handing it over.
    if (!canEdit())
        throw LocalError(sheetEditingUnavailable);
    setPlan(std::move(next));
    load();
}

void StructureWorkspaceModel::regionResult(std::vector<StructureItem> next,
                                           std::optional<std::string> target) {
    // The region operations validate the plans they make.
    if (!canEdit())
        throw LocalError(sheetEditingUnavailable);
    setPlan(std::move(next));
    if (target)
        restoreSelection(std::move(target));
    load();
}

void StructureWorkspaceModel::tableResult(std::vector<StructureItem> next,
                                          const PDFInspection& inspection) {
    if (!canEdit())
        throw LocalError(sheetEditingUnavailable);
    StructurePlan::validate(next, inspection);
    setPlan(std::move(next));
    load();
}

void StructureWorkspaceModel::proposalResult(std::vector<StructureItem> next,
                                             std::map<std::string, TaggingNote> notes) {
    std::optional<std::string> target;
    if (!next.empty())
        target = next.front().id;
    setPlan(std::move(next));
    setNotes(std::move(notes));
    setError(std::nullopt);
    restoreSelection(std::move(target));
    load();
}

void StructureWorkspaceModel::imageResult(const std::string& elementID,
                                          const std::string& description) {
    const PDFInspection* checked = inspection();
    if (!canEdit() || !checked)
        throw LocalError(sheetEditingUnavailable);
    std::vector<StructureItem> next =
        ImageDescriptionDraft::accepting(description, elementID, *plan_);
    StructurePlan::validate(next, *checked);
    setPlan(std::move(next));
    load();
}

void StructureWorkspaceModel::openOCR() {
    const bool applied = apply();
    setAfterLeaving([this] { host_.openTextTools(); });
    leaveOrConfirm(applied);
}

void StructureWorkspaceModel::saveDraft() {
    if (!save())
        return;
    // The sheet closes with its state; a follow-up kept from a failed confirmation goes with it.
    setAfterLeaving(nullptr);
    emit closeRequested();
}

void StructureWorkspaceModel::cancel() {
    const bool applied = apply();
    setAfterLeaving(nullptr);
    leaveOrConfirm(applied);
}

void StructureWorkspaceModel::leaveOrConfirm(bool applied) {
    if (!applied || changed())
        setConfirmLeaving(true);
    else
        finishLeaving();
}

void StructureWorkspaceModel::confirmSave() {
    setConfirmLeaving(false);
    if (save())
        finishLeaving();
}

void StructureWorkspaceModel::discardChanges() {
    setConfirmLeaving(false);
    finishLeaving();
}

void StructureWorkspaceModel::keepEditing() {
    setConfirmLeaving(false);
    setAfterLeaving(nullptr);
}

void StructureWorkspaceModel::finishLeaving() {
    std::function<void()> action = std::exchange(afterLeaving_, nullptr);
    if (action) {
        emit leavingChanged();
        // Queued before the close is requested, so it runs on the next turn ahead of the
        // sheet's deferred deletion.
        QMetaObject::invokeMethod(this, std::move(action), Qt::QueuedConnection);
    }
    emit closeRequested();
}

void StructureWorkspaceModel::setConfirmLeaving(bool value) {
    if (confirmLeaving_ == value)
        return;
    confirmLeaving_ = value;
    emit leavingChanged();
}

void StructureWorkspaceModel::setAfterLeaving(std::function<void()> action) {
    const bool had = static_cast<bool>(afterLeaving_);
    afterLeaving_ = std::move(action);
    if (had || afterLeaving_)
        emit leavingChanged();
}

} // namespace pelorin
