#include "Pelorin/model/panels/InspectorPresentation.h"

#include "core/evidence/ReviewCatalog.h"
#include "core/evidence/ReviewGate.h"
#include "core/evidence/ValidationEvidence.h"
#include "core/model/PDFInspection.h"

#include <algorithm>

namespace pelorin {

namespace {

template <class Values, class Value>
std::optional<std::size_t> optionIndex(const Values& options, const Value& value) {
    const auto found = std::find_if(options.begin(), options.end(),
                                    [&](const auto& option) { return option.value == value; });
    if (found == options.end())
        return std::nullopt;
    return static_cast<std::size_t>(found - options.begin());
}

std::pair<std::int64_t, std::int64_t> widenedSpanRange(std::int64_t value) {
    return {std::min<std::int64_t>(1, value), std::max<std::int64_t>(1000, value)};
}

// The element can be moved among its siblings: its parent is inspected and may be reordered.
bool movesAmongSiblings(const LocalProject& project, const PDFNode& element) {
    if (!element.parent)
        return false;
    const auto& nodes = project.inspection->nodes;
    const auto parent = std::find_if(nodes.begin(), nodes.end(), [&](const PDFNode& node) {
        return node.id == *element.parent;
    });
    return parent != nodes.end() && parent->canReorder;
}

std::string barrierLine(const std::vector<std::string>& texts) {
    std::string text;
    for (const std::string& part : texts) {
        if (!text.empty())
            text += ' ';
        text += part;
    }
    return text;
}

void presentElement(InspectorPresentation& shown, const InspectorPresentation::Inputs& inputs,
                    const PDFNode& element) {
    const InspectorDraft::Fields& draft = inputs.draft;
    shown.element = true;
    shown.roleCaption = StructureRow::name(draft.role);
    shown.content = inputs.selectedRow ? inputs.selectedRow->title : element.label;
    if (element.page)
        shown.page = std::to_string(*element.page);
    shown.showRole = element.canChangeRole;
    shown.roleOptions = InspectorPresentation::roleChoices(element.role);
    shown.roleIndex = optionIndex(shown.roleOptions, draft.role);
    shown.showAlt = element.canChangeAlt;
    if (draft.nodeLanguage == element.language)
        shown.languageIssue = element.languageIssue;
    shown.showMathml = element.role == "Formula";
    shown.reference = element.id;
    shown.readingOrder = movesAmongSiblings(*inputs.project, element);

    shown.table = InspectorPresentation::isCellRole(element.role);
    if (!shown.table)
        return;
    shown.scopeEnabled = inputs.canEdit && draft.role == "TH";
    shown.scopeIndex = optionIndex(InspectorPresentation::scopeOptions(), draft.scope);
    shown.rowsTitle = "Rows spanned: " + std::to_string(draft.rowSpan);
    shown.columnsTitle = "Columns spanned: " + std::to_string(draft.colSpan);
    shown.rowRange = widenedSpanRange(draft.rowSpan);
    shown.columnRange = widenedSpanRange(draft.colSpan);
    shown.noCandidates = inputs.headerCandidates.empty();
    for (const PDFNode& candidate : inputs.headerCandidates) {
        shown.headerToggles.push_back(
            {candidate.id, candidate.label.empty() ? "Header with no text" : candidate.label,
             draft.headers.contains(candidate.id)});
    }
    shown.unresolved = InspectorPresentation::hasUnresolved(draft.headers);
}

void presentEvidence(InspectorPresentation& shown, const InspectorPresentation::Inputs& inputs,
                     const ValidationEvidence& evidence) {
    shown.evidence = true;
    shown.evidenceStatus = evidence.executionStatus == ValidationEvidence::executionComplete
                               ? "Checked output available"
                               : "Checks incomplete";
    shown.reviewRecorded = {"Review recorded", std::to_string(ReviewGate::of(evidence).completed) +
                                                   " of " + std::to_string(ReviewCatalog::count)};
    shown.reviewEnabled = !inputs.busy && !inputs.agentControl;
    shown.reportEnabled = !inputs.busy;
    shown.fingerprint = evidence.outputSHA256;
}

} // namespace

InspectorPresentation InspectorPresentation::make(const Inputs& inputs) {
    InspectorPresentation shown;
    shown.editable = inputs.canEdit;
    shown.applyEnabled = inputs.canEdit && inputs.pending;
    shown.status = inputs.pending ? "Unapplied changes"
                   : inputs.saved ? "Draft saved locally"
                                  : "Saving draft\u2026";
    const LocalProject* project = inputs.project;
    if (!project)
        return shown;
    if (!project->inspection->repairBarriers.empty())
        shown.barriers = barrierLine(project->inspection->repairBarriers);
    if (project->edits.structure) {
        shown.structureDraft = true;
        if (const std::optional<StructureRow>& row = inputs.selectedRow) {
            shown.draftElement = Row{StructureRow::name(row->role), row->title};
            if (row->page)
                shown.draftPage = std::to_string(*row->page);
        }
        shown.editStructureEnabled = !inputs.busy && !inputs.agentControl;
    } else if (inputs.selected) {
        presentElement(shown, inputs, *inputs.selected);
    }
    if (project->evidence)
        presentEvidence(shown, inputs, *project->evidence);
    return shown;
}

const std::vector<InspectorPresentation::Option>& InspectorPresentation::scopeOptions() {
    static const std::vector<Option> options{
        {"Unspecified", ""}, {"Row", "Row"}, {"Column", "Column"}, {"Both", "Both"}};
    return options;
}

bool InspectorPresentation::isCellRole(const std::string& role) {
    return role == "TH" || role == "TD";
}

std::vector<InspectorPresentation::Option>
InspectorPresentation::roleChoices(const std::string& role) {
    if (isCellRole(role))
        return {{"Header cell", "TH"}, {"Data cell", "TD"}};
    std::vector<Option> options{{"Paragraph", "P"}};
    for (int level = 1; level <= 6; ++level)
        options.push_back({"Heading " + std::to_string(level), "H" + std::to_string(level)});
    return options;
}

bool InspectorPresentation::hasUnresolved(const std::set<std::string>& headers) {
    return std::any_of(headers.begin(), headers.end(),
                       [](const std::string& id) { return id.starts_with(unresolvedPrefix); });
}

std::set<std::string>
InspectorPresentation::clearingUnresolved(const std::set<std::string>& headers) {
    std::set<std::string> kept;
    for (const std::string& id : headers) {
        if (!id.starts_with(unresolvedPrefix))
            kept.insert(id);
    }
    return kept;
}

} // namespace pelorin
