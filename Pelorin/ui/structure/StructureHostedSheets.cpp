#include "Pelorin/ui/structure/StructureHostedSheets.h"

#include "Pelorin/ui/drafting/ImageReviewWorkspace.h"
#include "Pelorin/ui/drafting/LocalSuggestionsView.h"
#include "Pelorin/ui/drafting/TaggingProposalView.h"
#include "Pelorin/ui/structure/RegionWorkspace.h"
#include "Pelorin/ui/structure/StructureGroupingView.h"
#include "Pelorin/ui/structure/TableWorkspace.h"

#include <QDialog>
#include <QWidget>

#include <algorithm>
#include <array>
#include <limits>

namespace pelorin {

namespace {

constexpr std::array<StructureHostedSheets::Sheet, 6> hostedSheets{
    StructureHostedSheets::Sheet::grouping,  StructureHostedSheets::Sheet::suggestions,
    StructureHostedSheets::Sheet::regions,   StructureHostedSheets::Sheet::tableWorkspace,
    StructureHostedSheets::Sheet::proposing, StructureHostedSheets::Sheet::imageReview};

} // namespace

StructureHostedSheets::StructureHostedSheets(StructureWorkspaceModel& workspace,
                                             Announcer& announcer, QWidget& anchor)
    : QObject(&anchor), workspace_(workspace), announcer_(announcer), anchor_(anchor) {
    connect(&workspace_, &StructureWorkspaceModel::sheetsChanged, this,
            &StructureHostedSheets::present);
    connect(&workspace_, &StructureWorkspaceModel::editingChanged, this,
            &StructureHostedSheets::editingChanged);
}

QDialog* StructureHostedSheets::shown(Sheet sheet) const {
    const auto found = open_.find(sheet);
    return found == open_.end() ? nullptr : found->second.data();
}

void StructureHostedSheets::present() {
    for (const Sheet sheet : hostedSheets) {
        QDialog* dialog = shown(sheet);
        if (!workspace_.showing(sheet)) {
            if (dialog)
                dialog->reject();
            continue;
        }
        if (dialog)
            continue;
        if (!workspace_.hasContent(sheet)) {
            workspace_.close(sheet);
            continue;
        }
        dialog = build(sheet);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setWindowModality(Qt::WindowModal);
        open_[sheet] = dialog;
        connect(dialog, &QDialog::finished, this, [this, sheet] {
            open_.erase(sheet);
            workspace_.close(sheet);
        });
        dialog->open();
    }
}

QDialog* StructureHostedSheets::build(Sheet sheet) {
    StructureWorkspaceModel& workspace = workspace_;
    // Asked afresh on every call: the sheets may stay open while the plan and the document change.
    const ElementLabel label = [&workspace](const StructureItem& item) {
        return workspace.label(item);
    };
    const EditingAllowed canEdit = [&workspace] { return workspace.canEdit(); };
    QWidget* parent = &anchor_;
    if (sheet == Sheet::grouping)
        return new StructureGroupingView(
            workspace_.plan(), workspace_.selected().value_or(std::string()), label,
            [&workspace](std::vector<StructureItem> plan) {
                workspace.groupingResult(std::move(plan));
            },
            announcer_, parent);
    // Every other sheet has content only while a project is open.
    const LocalProject& project = *workspace_.project();
    switch (sheet) {
    case Sheet::grouping:
        break;
    case Sheet::suggestions:
        return new LocalSuggestionsView(
            workspace_.plan(), project.inspection, project.edits, label, canEdit,
            [&workspace](std::vector<StructureItem> plan) {
                workspace.suggestionResult(std::move(plan));
            },
            workspace_.drafting(), announcer_, parent);
    case Sheet::regions:
        return new RegionWorkspace(
            project.original, project.inspection, workspace_.plan(),
            static_cast<int>(
                std::clamp<std::int64_t>(workspace_.page(), 1, std::numeric_limits<int>::max())),
            canEdit,
            [&workspace](std::vector<StructureItem> plan, std::optional<std::string> target) {
                workspace.regionResult(std::move(plan), std::move(target));
            },
            [&workspace] { return workspace.plan(); }, parent);
    case Sheet::tableWorkspace: {
        // The inspection is shared, not copied: it holds every element of a long document.
        const Shared<PDFInspection> inspection = project.inspection;
        return new TableWorkspace(
            project.original, project.id, inspection, workspace_.preparation(), label, canEdit,
            [&workspace, inspection](const std::vector<StructureItem>& plan) {
                workspace.tableResult(plan, *inspection);
            },
            workspace_.sharedPlan(), workspace_.tableFound().value_or(std::string()), announcer_,
            parent);
    }
    case Sheet::proposing:
        return new TaggingProposalView(
            project.original, project.inspection, workspace_.replacesDraft(), canEdit,
            [&workspace](std::vector<StructureItem> plan,
                         std::map<std::string, TaggingNote> notes) {
                workspace.proposalResult(std::move(plan), std::move(notes));
            },
            workspace_.drafting(), announcer_, parent);
    case Sheet::imageReview:
        return new ImageReviewWorkspace(
            project.original, workspace_.plan(), label, canEdit,
            [&workspace] { workspace.openOCR(); },
            [&workspace](const std::string& elementID, const std::string& description) {
                workspace.imageResult(elementID, description);
            },
            [&workspace] { return workspace.plan(); }, workspace_.imageReview(), parent);
    }
    return nullptr;
}

void StructureHostedSheets::editingChanged() {
    if (auto* table = qobject_cast<TableWorkspace*>(shown(Sheet::tableWorkspace)))
        table->refreshEditing();
    if (auto* region = qobject_cast<RegionWorkspace*>(shown(Sheet::regions)))
        region->refresh();
    if (auto* suggestions = qobject_cast<LocalSuggestionsView*>(shown(Sheet::suggestions)))
        suggestions->refresh();
    if (auto* proposal = qobject_cast<TaggingProposalView*>(shown(Sheet::proposing)))
        proposal->refresh();
    if (auto* images = qobject_cast<ImageReviewWorkspace*>(shown(Sheet::imageReview)))
        images->refresh();
}

} // namespace pelorin
