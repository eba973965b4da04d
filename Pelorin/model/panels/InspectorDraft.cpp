#include "Pelorin/model/panels/InspectorDraft.h"

#include "core/model/PDFInspection.h"

#include <QScopedValueRollback>

#include <algorithm>

namespace pelorin {

namespace {

constexpr const char* draftSavedNotice = "Your edits were saved to the draft.";
constexpr const char* draftMetadataNotice =
    "Document metadata saved. Element properties are edited in Structure workspace.";

std::optional<PDFNode> inspectedElement(const LocalProject* project,
                                        const std::optional<std::string>& id) {
    if (!project || !id)
        return std::nullopt;
    for (const PDFNode& node : project->inspection->nodes) {
        if (node.id == *id)
            return node;
    }
    return std::nullopt;
}

std::optional<PDFNode> inspectedElement(const std::optional<LocalProject>& project,
                                        const std::optional<std::string>& id) {
    return inspectedElement(project ? &*project : nullptr, id);
}

bool isInspectedCell(const PDFNode& node) {
    return node.role == "TH" || node.role == "TD";
}

std::set<std::string> headerSet(const std::vector<std::string>& list) {
    return {list.begin(), list.end()};
}

// The edit of `node` that states each collected value differing from the inspected one.
NodeEdit elementEditFor(const PDFNode& node, const InspectorDraft::Fields& typed) {
    NodeEdit edit;
    edit.id = node.id;
    if (node.canChangeRole && typed.role != node.role)
        edit.role = typed.role;
    if (node.canChangeAlt && typed.alt != node.alt)
        edit.alt = typed.alt;
    if (typed.nodeLanguage != node.language)
        edit.language = typed.nodeLanguage;
    if (typed.actualText != node.actualText)
        edit.actualText = typed.actualText;
    if (isInspectedCell(node)) {
        // A cell typed as a data cell keeps no scope.
        const std::string scope = typed.role == "TH" ? typed.scope : std::string();
        if (scope != node.scope)
            edit.scope = scope;
        if (typed.rowSpan != node.rowSpan)
            edit.rowSpan = typed.rowSpan;
        if (typed.colSpan != node.colSpan)
            edit.colSpan = typed.colSpan;
        // Header lists are sets: the same cells in another order are no change.
        if (typed.headers != headerSet(node.headers))
            edit.headers = std::vector<std::string>(typed.headers.begin(), typed.headers.end());
    }
    if (node.role == "Formula" && typed.mathml != node.mathml.value_or(std::string()))
        edit.mathml = typed.mathml;
    return edit;
}

// Replaces the element edit of `node` in `edits` with the one stating `typed`.
void draftElement(PDFEdits& edits, const PDFNode& node, const InspectorDraft::Fields& typed) {
    erase_if(edits.nodes, [&](const NodeEdit& edit) { return edit.id == node.id; });
    NodeEdit edit = elementEditFor(node, typed);
    if (!edit.isEmpty())
        edits.nodes.push_back(std::move(edit));
}

} // namespace

InspectorDraft::InspectorDraft(QObject* parent) : QObject(parent) {}

template <class T> void InspectorDraft::set(T Fields::*field, T value) {
    if (current_.*field == value)
        return;
    current_.*field = std::move(value);
    emit changed();
}

void InspectorDraft::setCurrent(Fields fields) {
    if (current_ == fields)
        return;
    current_ = std::move(fields);
    emit changed();
}

void InspectorDraft::setTitle(std::string value) {
    set(&Fields::title, std::move(value));
}
void InspectorDraft::setLanguage(std::string value) {
    set(&Fields::language, std::move(value));
}
void InspectorDraft::setRole(std::string value) {
    set(&Fields::role, std::move(value));
}
void InspectorDraft::setAlt(std::string value) {
    set(&Fields::alt, std::move(value));
}
void InspectorDraft::setNodeLanguage(std::string value) {
    set(&Fields::nodeLanguage, std::move(value));
}
void InspectorDraft::setActualText(std::string value) {
    set(&Fields::actualText, std::move(value));
}
void InspectorDraft::setScope(std::string value) {
    set(&Fields::scope, std::move(value));
}
void InspectorDraft::setMathml(std::string value) {
    set(&Fields::mathml, std::move(value));
}
void InspectorDraft::setRowSpan(std::int64_t value) {
    set(&Fields::rowSpan, value);
}
void InspectorDraft::setColSpan(std::int64_t value) {
    set(&Fields::colSpan, value);
}
void InspectorDraft::setHeaders(std::set<std::string> value) {
    set(&Fields::headers, std::move(value));
}

void InspectorDraft::setBoth(Fields current, Fields original) {
    if (current_ == current && original_ == original)
        return;
    current_ = std::move(current);
    original_ = std::move(original);
    emit changed();
}

InspectorDraft::Fields InspectorDraft::fields(const LocalProject& project,
                                              const std::optional<PDFNode>& node) {
    Fields values;
    values.title = project.edits.title.value_or(project.inspection->title);
    values.language = project.edits.language.value_or(project.inspection->language);
    if (!node)
        return values;
    const auto found = std::find_if(project.edits.nodes.begin(), project.edits.nodes.end(),
                                    [&](const NodeEdit& edit) { return edit.id == node->id; });
    const NodeEdit* edit = found == project.edits.nodes.end() ? nullptr : &*found;
    const auto pick = [edit](auto NodeEdit::*property, const auto& own) {
        return edit && edit->*property ? *(edit->*property) : own;
    };
    values.role = pick(&NodeEdit::role, node->role);
    values.alt = pick(&NodeEdit::alt, node->alt);
    values.nodeLanguage = pick(&NodeEdit::language, node->language);
    values.actualText = pick(&NodeEdit::actualText, node->actualText);
    values.scope = pick(&NodeEdit::scope, node->scope);
    values.rowSpan = pick(&NodeEdit::rowSpan, node->rowSpan);
    values.colSpan = pick(&NodeEdit::colSpan, node->colSpan);
    values.headers = headerSet(pick(&NodeEdit::headers, node->headers));
    values.mathml = pick(&NodeEdit::mathml, node->mathml.value_or(std::string()));
    return values;
}

InspectorDraft::Fields InspectorDraft::merged(const Fields& current, const Fields& base,
                                              const Fields& latest) {
    Fields result = current;
    const auto take = [&](auto Fields::*field) {
        if (current.*field == base.*field)
            result.*field = latest.*field;
    };
    take(&Fields::title);
    take(&Fields::language);
    take(&Fields::role);
    take(&Fields::alt);
    take(&Fields::nodeLanguage);
    take(&Fields::actualText);
    take(&Fields::scope);
    take(&Fields::mathml);
    take(&Fields::rowSpan);
    take(&Fields::colSpan);
    take(&Fields::headers);
    return result;
}

TypedEditRecovery InspectorDraft::recovery(const Fields& fields,
                                           const std::optional<std::string>& nodeID, Date savedAt) {
    TypedEditRecovery record;
    record.nodeID = nodeID;
    record.title = fields.title;
    record.language = fields.language;
    record.role = fields.role;
    record.alt = fields.alt;
    record.nodeLanguage = fields.nodeLanguage;
    record.actualText = fields.actualText;
    record.scope = fields.scope;
    record.rowSpan = fields.rowSpan;
    record.colSpan = fields.colSpan;
    record.headers.assign(fields.headers.begin(), fields.headers.end());
    record.mathml = fields.mathml;
    record.savedAt = savedAt;
    return record;
}

void InspectorDraft::refresh(InspectorHost& editor, bool force) {
    if (!editor.project() || refreshing_)
        return;
    const QScopedValueRollback guard(refreshing_, true);
    const Uuid openID = editor.project()->id;
    const bool sameProject = projectID_ == openID;
    if (sameProject)
        applyLeft(editor);
    const bool sameNode = nodeID_ == editor.selectedNode();
    if (!force && sameProject && sameNode && edits_ == editor.project()->edits)
        return;

    const bool reset = !sameProject || !sameNode;
    bool kept = false;
    if (!sameProject) {
        // Another document's values are replaced, never applied anywhere.
        lastAutosaved_.reset();
        left_.clear();
        keptLeft_ = false;
    } else if (!sameNode && pending()) {
        if (!editor.canEdit()) {
            keepUnapplied(editor);
            kept = true;
        } else if (apply(editor, nodeID_) != Applied::metadataOnly) {
            // A structure plan limits the apply to title and language; its own notice says so.
            editor.setNotice(draftSavedNotice);
        } else if (elementTyped(nodeID_)) {
            // What the plan could not take waits, with its record, until the plan has gone.
            keepUnapplied(editor);
        }
    }

    // After an apply the project holds the applied values.
    const std::optional<LocalProject>& project = editor.project();
    if (!project)
        return;
    Fields latest = fields(*project, editor.selected());
    Fields next = reset ? latest : merged(current_, original_, latest);
    if (kept) {
        // The document's title and language are no element's: they stay typed.
        const Fields document = merged(current_, original_, latest);
        next.title = document.title;
        next.language = document.language;
    }
    projectID_ = project->id;
    nodeID_ = editor.selectedNode();
    edits_ = project->edits;
    setBoth(std::move(next), std::move(latest));
}

void InspectorDraft::commit(InspectorHost& editor, const std::optional<std::string>& nodeID) {
    apply(editor, nodeID);
}

InspectorDraft::Applied InspectorDraft::apply(InspectorHost& editor,
                                              const std::optional<std::string>& nodeID) {
    const std::optional<LocalProject>& open = editor.project();
    // The element's typed values stay unwritten while a structure plan owns every element
    // property: their record must outlive this apply.
    const bool elementWaits =
        editor.canEdit() && open && open->edits.structure && elementTyped(nodeID);
    if (lastAutosaved_ && !elementWaits) {
        editor.dropTypedRecoveryForSave();
        lastAutosaved_.reset();
    }
    Applied applied = Applied::nothing;
    bool appliedLeft = false;
    if (editor.canEdit() && open) {
        LocalProject project = *open;
        const PDFInspection& inspection = *project.inspection;
        PDFEdits edits = project.edits;
        edits.title =
            current_.title == inspection.title ? std::nullopt : std::optional(current_.title);
        edits.language = current_.language == inspection.language
                             ? std::nullopt
                             : std::optional(current_.language);
        if (edits.structure) {
            // The plan owns every element property while it exists; values kept for left
            // elements stay kept, with their record, until it is gone.
            project.change(std::move(edits), editor.clock());
            editor.update(std::move(project));
            editor.setNotice(draftMetadataNotice);
            applied = Applied::metadataOnly;
            if (elementWaits) {
                // Kept now as a cycle would keep them, so that they have a record even when
                // none was written yet.
                autosave(editor);
            }
        } else {
            appliedLeft = !left_.empty();
            draftLeft(edits, project);
            left_.clear();
            if (const std::optional<PDFNode> target = inspectedElement(open, nodeID))
                draftElement(edits, *target, current_);
            project.change(std::move(edits), editor.clock());
            editor.update(std::move(project));
            applied = Applied::all;
        }
    }
    if (keptLeft_ && (appliedLeft || leftRecordSettled(editor))) {
        editor.dropTypedRecoveryForSave();
        keptLeft_ = false;
    }
    editor.saveQuietly();
    return applied;
}

void InspectorDraft::savePending(InspectorHost& editor) {
    if (!pending() || !editor.canEdit())
        return;
    const std::optional<LocalProject>& project = editor.project();
    if (projectID_ != (project ? std::optional(project->id) : std::nullopt))
        return;
    commit(editor, nodeID_);
}

bool InspectorDraft::elementTyped(const std::optional<std::string>& nodeID) const {
    if (!nodeID || nodeID != nodeID_)
        return false;
    // The document's values are no element's.
    Fields element = current_;
    element.title = original_.title;
    element.language = original_.language;
    return !(element == original_);
}

bool InspectorDraft::mayKeep(const InspectorHost& editor) const {
    // An offered record, or one this draft did not write (an interrupted run's), stays as it is.
    return !editor.recoveryOffer() &&
           !(editor.project()->typedRecovery && !lastAutosaved_ && !keptLeft_);
}

bool InspectorDraft::leftRecordSettled(const InspectorHost& editor) const {
    const std::optional<LocalProject>& project = editor.project();
    return !project || !project->typedRecovery ||
           recoveryChanges(*project->typedRecovery, editor).empty();
}

void InspectorDraft::autosave(InspectorHost& editor) {
    const std::optional<LocalProject>& project = editor.project();
    if (!project || projectID_ != project->id)
        return;
    applyLeft(editor);
    // Values of a left element waiting for editing keep their record as it is.
    if (!left_.empty() || !mayKeep(editor))
        return;
    if (!pending()) {
        if (lastAutosaved_ || (keptLeft_ && leftRecordSettled(editor))) {
            editor.discardTypedRecovery();
            lastAutosaved_.reset();
            keptLeft_ = false;
        }
        return;
    }
    if (lastAutosaved_ == current_)
        return;
    // Values kept for a left element have been applied by now: the record is the current one's.
    editor.recordTypedRecovery(recovery(current_, nodeID_, editor.clock().now()));
    lastAutosaved_ = current_;
    keptLeft_ = false;
}

void InspectorDraft::keepUnapplied(InspectorHost& editor) {
    if (nodeID_) {
        std::erase_if(left_, [&](const Left& left) { return left.nodeID == *nodeID_; });
        left_.push_back({*nodeID_, current_, original_});
    }
    if (!mayKeep(editor))
        return;
    editor.recordTypedRecovery(recovery(current_, nodeID_, editor.clock().now()));
    // The record now stands for an element this draft has left: a cycle with nothing pending
    // keeps it for the offer, but it stays this draft's own, so later typing is kept too.
    lastAutosaved_.reset();
    keptLeft_ = true;
}

void InspectorDraft::draftLeft(PDFEdits& edits, const LocalProject& project) const {
    for (const Left& left : left_) {
        if (const std::optional<PDFNode> node = inspectedElement(&project, left.nodeID))
            draftElement(edits, *node, merged(left.typed, left.base, fields(project, node)));
    }
}

void InspectorDraft::applyLeft(InspectorHost& editor) {
    // While a structure plan owns every element property, kept values wait for it to go.
    if (left_.empty() || !editor.canEdit() || !editor.project() ||
        editor.project()->edits.structure)
        return;
    if (keptLeft_) {
        editor.dropTypedRecoveryForSave();
        keptLeft_ = false;
    }
    LocalProject project = *editor.project();
    PDFEdits edits = project.edits;
    draftLeft(edits, project);
    left_.clear();
    if (!(edits == project.edits)) {
        project.change(std::move(edits), editor.clock());
        editor.update(std::move(project));
        editor.setNotice(draftSavedNotice);
    }
    editor.saveQuietly();
}

std::vector<std::pair<std::string, std::string>>
InspectorDraft::recoveryChanges(const TypedEditRecovery& record,
                                const InspectorHost& editor) const {
    const std::optional<LocalProject>& project = editor.project();
    if (!project)
        return {};
    const Fields shown = fields(*project, inspectedElement(project, record.nodeID));
    return record.changes(recovery(shown, record.nodeID, record.savedAt));
}

void InspectorDraft::restore(const TypedEditRecovery& record, InspectorHost& editor) {
    if (inspectedElement(editor.project(), record.nodeID))
        editor.setSelectedNode(record.nodeID);
    refresh(editor, true);
    Fields restored = current_;
    restored.title = record.title;
    restored.language = record.language;
    if (record.nodeID == nodeID_) {
        restored.role = record.role;
        restored.alt = record.alt;
        restored.nodeLanguage = record.nodeLanguage;
        restored.actualText = record.actualText;
        restored.scope = record.scope;
        restored.mathml = record.mathml.value_or(std::string());
        restored.rowSpan = record.rowSpan;
        restored.colSpan = record.colSpan;
        restored.headers = headerSet(record.headers);
    }
    lastAutosaved_ = restored;
    keptLeft_ = false;
    setCurrent(std::move(restored));
}

} // namespace pelorin
