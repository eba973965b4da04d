#include "Pelorin/model/tools/DocumentToolsModel.h"

#include "Pelorin/model/tools/DocumentToolsTexts.h"
#include "core/base/Text.h"
#include "core/base/TextEquality.h"
#include "core/model/PDFInspection.h"

#include <algorithm>
#include <array>
#include <unordered_set>
#include <utility>

namespace pelorin {

namespace {

const LabelEdit* toolsLabelEdit(const std::vector<LabelEdit>& edits, const std::string& id) {
    const auto found =
        std::find_if(edits.begin(), edits.end(), [&](const LabelEdit& e) { return e.id == id; });
    return found == edits.end() ? nullptr : &*found;
}

bool toolsBlank(const std::string& text) {
    return Text::trim(text).empty();
}

} // namespace

DocumentToolsModel::Tab DocumentToolsModel::tabForKey(std::string_view key) {
    static constexpr std::array<std::pair<std::string_view, Tab>, 5> keys{{
        {"Text", Tab::text},
        {"Forms", Tab::forms},
        {"Links", Tab::links},
        {"Navigation", Tab::navigation},
        {"Standard", Tab::standard},
    }};
    for (const auto& [name, tab] : keys)
        if (key == name)
            return tab;
    return Tab::contrast;
}

void DocumentToolsModel::appear() {
    tab_ = tabForKey(host_.takeToolsTab());
    const std::optional<LocalProject>& open = project();
    selectedField_ = open && !open->inspection->forms.empty() ? open->inspection->forms.front().id
                                                              : std::string();
    if (std::optional<std::string> requested = host_.takeToolsLink())
        selectedLink_ = std::move(*requested);
    else
        selectedLink_ = open && !open->inspection->links.empty()
                            ? open->inspection->links.front().id
                            : std::string();
    refreshField();
    refreshLink();
    refreshText();
    loadedTranscript_ = transcriptCreated();
}

void DocumentToolsModel::hostChanged() {
    const std::optional<Date> created = transcriptCreated();
    if (created == loadedTranscript_)
        return;
    loadedTranscript_ = created;
    refreshText();
}

void DocumentToolsModel::done() {
    keepField(selectedField_);
    keepLink(selectedLink_);
    keepText(page_);
}

// Forms

void DocumentToolsModel::selectField(const std::string& id) {
    if (id == selectedField_)
        return;
    keepField(std::exchange(selectedField_, id));
    refreshField();
}

const PDFField* DocumentToolsModel::field() const {
    if (!project())
        return nullptr;
    const std::vector<PDFField>& forms = project()->inspection->forms;
    const auto found = std::find_if(forms.begin(), forms.end(),
                                    [&](const PDFField& f) { return f.id == selectedField_; });
    return found == forms.end() ? nullptr : &*found;
}

bool DocumentToolsModel::canApplyFieldLabel() const {
    const PDFField* selected = field();
    return host_.canEdit() && selected && selected->editable && !toolsBlank(label_);
}

void DocumentToolsModel::applyFieldLabel() {
    host_.changeLabels("forms", selectedField_, label_);
}

bool DocumentToolsModel::canRepairButtonState() const {
    return host_.canEdit() && !buttonState_.empty();
}

void DocumentToolsModel::repairButtonState() {
    host_.changeButtonState(selectedField_, buttonState_);
}

void DocumentToolsModel::refreshField() {
    const std::optional<LocalProject>& open = project();
    const LabelEdit* edit = open ? toolsLabelEdit(open->edits.forms, selectedField_) : nullptr;
    const PDFField* selected = field();
    label_ = edit ? edit->label : selected ? selected->label : std::string();
    buttonState_.clear();
    if (open && open->edits.buttonStates)
        for (const ButtonStateEdit& state : *open->edits.buttonStates)
            if (state.id == selectedField_) {
                buttonState_ = state.state;
                break;
            }
}

void DocumentToolsModel::keepField(const std::string& id) {
    const std::optional<LocalProject>& open = project();
    if (!host_.canEdit() || !open)
        return;
    const std::vector<PDFField>& forms = open->inspection->forms;
    const auto found =
        std::find_if(forms.begin(), forms.end(), [&](const PDFField& f) { return f.id == id; });
    if (found == forms.end() || !found->editable)
        return;
    const LabelEdit* edit = toolsLabelEdit(open->edits.forms, id);
    if (label_ == (edit ? edit->label : found->label) || toolsBlank(label_))
        return;
    host_.changeLabels("forms", id, label_);
}

// Links

void DocumentToolsModel::selectLink(const std::string& id) {
    if (id == selectedLink_)
        return;
    keepLink(std::exchange(selectedLink_, id));
    refreshLink();
}

const PDFLink* DocumentToolsModel::link() const {
    if (!project())
        return nullptr;
    const std::vector<PDFLink>& links = project()->inspection->links;
    const auto found = std::find_if(links.begin(), links.end(),
                                    [&](const PDFLink& l) { return l.id == selectedLink_; });
    return found == links.end() ? nullptr : &*found;
}

const LinkPickerView& DocumentToolsModel::linkView() const {
    if (const std::optional<LocalProject>& open = project())
        linkView_.update(
            *open, [this]() -> const std::vector<ReadingTag>& { return host_.readingTags(); });
    return linkView_;
}

const LinkPickerView::Entries& DocumentToolsModel::linkEntries() const {
    static const LinkPickerView::Entries none;
    return project() ? linkView().entries() : none;
}

std::string DocumentToolsModel::currentDescription(const PDFLink& link) const {
    const LabelEdit* edit = toolsLabelEdit(project()->edits.links, link.id);
    return edit ? edit->label : link.label;
}

bool DocumentToolsModel::canApplyLinkDescription() const {
    return host_.canEdit() && !toolsBlank(linkLabel_);
}

std::optional<std::string> DocumentToolsModel::applyLinkDescription() {
    host_.changeLabels("links", selectedLink_, linkLabel_);
    const PDFLink* applied = link();
    if (!applied || !TextEquality::equal(currentDescription(*applied), linkLabel_))
        return std::nullopt;
    const std::vector<PDFLink>& links = project()->inspection->links;
    std::unordered_set<std::string_view> described;
    for (const LabelEdit& edit : project()->edits.links)
        described.insert(edit.id);
    const auto at = static_cast<std::size_t>(applied - links.data());
    for (std::size_t step = 1; step < links.size(); ++step) {
        const std::size_t next = (at + step) % links.size();
        if (!links[next].label.empty() || described.contains(links[next].id))
            continue;
        selectedLink_ = links[next].id;
        refreshLink();
        return "Link description saved to the draft. Next link without a description: " +
               linkView().entries()[next].first + ".";
    }
    return std::string("Link description saved to the draft. Every link now has a description.");
}

void DocumentToolsModel::refreshLink() {
    const std::optional<LocalProject>& open = project();
    const PDFLink* selected = link();
    linkLabel_ = open && selected ? currentDescription(*selected) : std::string();
    linkSuggestion_.clear();
    if (selected && linkLabel_.empty()) {
        const std::string_view visible = linkView().visible(selected->id);
        linkSuggestion_ = linkLabel_ =
            visible.empty() ? DocumentToolsTexts::linkTarget(*selected) : std::string(visible);
    }
}

void DocumentToolsModel::keepLink(const std::string& id) {
    const std::optional<LocalProject>& open = project();
    if (!host_.canEdit() || !open)
        return;
    const std::vector<PDFLink>& links = open->inspection->links;
    const auto found =
        std::find_if(links.begin(), links.end(), [&](const PDFLink& l) { return l.id == id; });
    if (found == links.end())
        return;
    // A suggestion the person neither changed nor applied is not theirs to keep.
    if (linkLabel_ == currentDescription(*found) || linkLabel_ == linkSuggestion_ ||
        toolsBlank(linkLabel_))
        return;
    host_.changeLabels("links", id, linkLabel_);
}

// Text

const TranscriptPage* DocumentToolsModel::transcriptPage() const {
    const std::optional<LocalProject>& open = project();
    if (!open || !open->transcript)
        return nullptr;
    const std::vector<TranscriptPage>& pages = open->transcript->pages;
    const auto found = std::find_if(pages.begin(), pages.end(),
                                    [&](const TranscriptPage& p) { return p.page == page_; });
    return found == pages.end() ? nullptr : &*found;
}

bool DocumentToolsModel::positioned() const {
    const TranscriptPage* selected = transcriptPage();
    return selected && selected->lines.has_value();
}

void DocumentToolsModel::selectPage(std::int64_t page) {
    if (page == page_)
        return;
    keepText(std::exchange(page_, page));
    refreshText();
}

void DocumentToolsModel::readText() {
    if (!host_.agentControl())
        host_.startRecognition(forceOCR_);
}

void DocumentToolsModel::saveTextCorrection() {
    host_.correctTranscript(page_, transcript_);
}

void DocumentToolsModel::showOriginalPage() {
    host_.showOriginalPage(page_);
}

void DocumentToolsModel::refreshText() {
    const TranscriptPage* selected = transcriptPage();
    transcript_ = selected ? selected->text : std::string();
}

void DocumentToolsModel::keepText(std::int64_t page) {
    const std::optional<LocalProject>& open = project();
    if (!open || !open->transcript)
        return;
    for (const TranscriptPage& stored : open->transcript->pages) {
        if (stored.page != page)
            continue;
        if (!stored.lines && transcript_ != stored.text)
            host_.correctTranscript(page, transcript_);
        return;
    }
}

std::optional<Date> DocumentToolsModel::transcriptCreated() const {
    const std::optional<LocalProject>& open = project();
    if (!open || !open->transcript)
        return std::nullopt;
    return open->transcript->createdAt;
}

// Navigation and Standard

bool DocumentToolsModel::tabOrder() const {
    return project() && project()->edits.structureTabOrder.value_or(false);
}

bool DocumentToolsModel::canSetTabOrder() const {
    return host_.canEdit() && project() &&
           (!project()->inspection->nodes.empty() || project()->edits.structure.has_value());
}

void DocumentToolsModel::setTabOrder(bool on) {
    if (!host_.canEdit() || !project())
        return;
    LocalProject changed = *project();
    PDFEdits draft = changed.edits;
    draft.structureTabOrder = on ? std::optional<bool>(true) : std::nullopt;
    changed.change(std::move(draft));
    host_.update(std::move(changed));
}

std::int64_t DocumentToolsModel::offeredPdfuaPart() const {
    return project() ? DocumentToolsTexts::offeredPdfuaPart(project()->inspection->pdfVersion) : 1;
}

std::int64_t DocumentToolsModel::pdfuaSelection() const {
    return project() ? project()->edits.pdfuaPart.value_or(0) : 0;
}

void DocumentToolsModel::choosePdfuaPart(std::int64_t part) {
    if (!host_.canEdit() || !project())
        return;
    LocalProject changed = *project();
    PDFEdits draft = changed.edits;
    draft.pdfuaPart = part != 0 ? std::optional<std::int64_t>(part) : std::nullopt;
    changed.change(std::move(draft));
    host_.update(std::move(changed));
}

} // namespace pelorin
