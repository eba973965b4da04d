#include "Pelorin/model/document/DocumentModel.h"

#include "Pelorin/model/document/DraftEdits.h"
#include "core/base/LocalError.h"
#include "core/model/SemanticRepair.h"
#include "core/structure/StructurePlan.h"

#include <algorithm>

namespace pelorin {

namespace {

constexpr const char* editingNotAvailable = "Editing is not available.";
constexpr const char* editingUnavailable = "Editing is currently unavailable.";
constexpr const char* pendingEditsFirst = "Undo pending tag-property and order edits before "
                                          "starting a structure plan. Metadata edits can stay.";

// An empty list is no instruction at all.
template <class T> std::optional<std::vector<T>> absentWhenEmpty(std::vector<T> list) {
    if (list.empty())
        return std::nullopt;
    return list;
}

} // namespace

void DocumentModel::editDraft(const char* unavailable, const DraftEdit& edit, const char* notice) {
    if (!canEdit())
        throw LocalError(unavailable);
    PDFEdits draft = project_->edits;
    edit(*project_->inspection, draft);
    commitDraft(std::move(draft), notice);
}

void DocumentModel::editDraftReporting(const DraftEdit& edit, const char* notice) {
    if (!canEdit())
        return;
    PDFEdits draft = project_->edits;
    try {
        edit(*project_->inspection, draft);
    } catch (const LocalError& refused) {
        setError(refused.what());
        return;
    }
    commitDraft(std::move(draft), notice);
}

void DocumentModel::commitDraft(PDFEdits draft, const char* notice) {
    LocalProject copy = *project_;
    copy.change(std::move(draft), services_.clock);
    update(std::move(copy));
    if (notice)
        setNotice(notice);
}

void DocumentModel::setAdvisoryAside(const std::string& key) {
    if (!canEdit())
        return;
    LocalProject copy = *project_;
    copy.setAsideAdvisories = DraftEdits::withKey(copy.setAsideAdvisories, key, true);
    update(std::move(copy));
    // The findings are computed afresh at the next read, without the finding set aside.
    advisoryCache.reset();
}

void DocumentModel::setGraphicDismissed(const std::string& id, bool dismissed) {
    if (!canEdit())
        return;
    LocalProject copy = *project_;
    copy.dismissedGraphics = DraftEdits::withKey(copy.dismissedGraphics, id, dismissed);
    update(std::move(copy));
}

void DocumentModel::setElementLanguage(const std::string& id, const std::string& language) {
    editDraft(
        editingNotAvailable,
        [&](const PDFInspection& inspection, PDFEdits& draft) {
            draft = DraftEdits::elementLanguage(std::move(draft), inspection, id, language);
        },
        "Element language saved in the draft. Validate, then check it with the reader your "
        "audience uses.");
}

void DocumentModel::applyColors(std::vector<ColorEdit> colors) {
    editDraft(
        editingNotAvailable,
        [&](const PDFInspection& inspection, PDFEdits& draft) {
            ColorEdit::validate(colors, inspection);
            draft.colors = absentWhenEmpty(std::move(colors));
        },
        "Color changes saved. Validate to render the output, then review every affected page "
        "for contrast and preserved meaning.");
}

void DocumentModel::applyStructure(std::vector<StructureItem> items, bool includesPendingEdits) {
    editDraft(
        editingUnavailable,
        [&](const PDFInspection& inspection, PDFEdits& draft) {
            if (!includesPendingEdits && (!draft.nodes.empty() || !draft.orders.empty()))
                throw LocalError(pendingEditsFirst);
            StructurePlan::validate(items, inspection);
            // New form controls join containers of the plan, so they must fit the new one.
            if (draft.newFields)
                NewFieldEdit::validate(*draft.newFields, inspection, items);
            draft.structure = std::move(items);
            if (includesPendingEdits) {
                draft.nodes.clear();
                draft.orders.clear();
            }
        },
        "Structure draft saved. Validate to check the new PDF; a person still needs to review it.");
}

void DocumentModel::applyStructure(std::vector<StructureItem> items,
                                   std::optional<std::map<std::string, TaggingNote>> notes) {
    applyStructure(std::move(items), true);
    if (project_->taggingNotes == notes)
        return;
    LocalProject copy = *project_;
    copy.taggingNotes = std::move(notes);
    update(std::move(copy));
}

void DocumentModel::moveSelected(int offset) {
    const std::optional<PDFNode> element = selected();
    if (!canEdit() || !element)
        return;
    std::optional<PDFEdits> draft;
    try {
        draft = DraftEdits::movingChild(project_->edits, *project_->inspection, *element, offset);
    } catch (const LocalError& refused) {
        setError(refused.what());
        return;
    }
    if (draft)
        commitDraft(std::move(*draft), nullptr);
}

void DocumentModel::changeLabels(const std::string& kind, const std::string& id,
                                 const std::string& label) {
    editDraftReporting(
        [&](const PDFInspection& inspection, PDFEdits& draft) {
            draft = DraftEdits::labelled(std::move(draft), inspection, kind, id, label);
        },
        kind == "forms" ? "Field label saved to the draft."
                        : "Link description saved to the draft.");
}

void DocumentModel::applyNavigation(std::vector<OutlineEntry> outline,
                                    std::optional<std::vector<PageLabelRange>> labels) {
    editDraft(
        editingNotAvailable,
        [&](const PDFInspection& inspection, PDFEdits& draft) {
            OutlineEntry::validate(outline, inspection);
            if (labels)
                PageLabelRange::validate(*labels, inspection.pageCount);
            // Empty lists stay: they remove the outline and the page labels.
            draft.outline = std::move(outline);
            if (labels)
                draft.pageLabels = std::move(labels);
            // The new outline replaces the old one that bookmark edits named.
            draft.bookmarks.clear();
        },
        nullptr);
}

void DocumentModel::applySemantics(std::optional<std::vector<RoleMappingEdit>> roles,
                                   std::optional<std::vector<UnicodeMapEdit>> fonts,
                                   std::optional<std::vector<std::string>> embed) {
    editDraft(
        editingNotAvailable,
        [&](const PDFInspection& inspection, PDFEdits& draft) {
            SemanticRepair::validate(roles, fonts, inspection);
            SemanticRepair::validateEmbedding(embed, inspection);
            draft.roleMap = std::move(roles);
            draft.unicodeMaps = std::move(fonts);
            draft.embedFonts = embed ? absentWhenEmpty(std::move(*embed)) : std::nullopt;
        },
        "Font and role repairs saved. Validate, then compare copied and spoken text with the "
        "original page.");
}

void DocumentModel::applyNewFields(std::vector<NewFieldEdit> fields) {
    editDraft(
        editingNotAvailable,
        [&](const PDFInspection& inspection, PDFEdits& draft) {
            NewFieldEdit::validate(fields, inspection, draft.structure);
            draft.newFields = absentWhenEmpty(std::move(fields));
        },
        "New form controls saved. Validate, then test labels, typing, required states and "
        "keyboard order in the exported PDF.");
}

void DocumentModel::changeButtonState(const std::string& id, const std::string& state) {
    editDraftReporting(
        [&](const PDFInspection& inspection, PDFEdits& draft) {
            std::vector<ButtonStateEdit> states =
                draft.buttonStates.value_or(std::vector<ButtonStateEdit>());
            std::erase_if(states, [&](const ButtonStateEdit& edit) { return edit.id == id; });
            states.push_back(ButtonStateEdit{id, state});
            ButtonStateEdit::validate(states, inspection);
            draft.buttonStates = std::move(states);
        },
        "The selected value and appearance will be synchronized in the checked copy. Validate "
        "and test the saved control in your reader.");
}

} // namespace pelorin
