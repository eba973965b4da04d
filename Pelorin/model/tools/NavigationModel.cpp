#include "Pelorin/model/tools/NavigationModel.h"

#include "Pelorin/model/tools/BookmarkDraft.h"
#include "core/base/LocalError.h"
#include "core/base/Text.h"
#include "core/base/Uuid.h"
#include "core/checks/AdvisoryScanner.h"
#include "core/checks/TagText.h"
#include "core/pdf/ContrastPageSource.h"
#include "core/structure/StructureRow.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <utility>

namespace pelorin {

NavigationModel::NavigationModel(NavigationHost& host, Executor& executor, HeadingReader headings,
                                 QObject* parent)
    : QObject(parent), host_(host), executor_(executor), headings_(std::move(headings)) {
    host_.watch(*this, [this] { emit changedState(); });
}

HeadingOutlineProposal NavigationModel::readHeadings(const PDFInspection& inspection,
                                                     const PDFEdits& edits,
                                                     const SharedBytes& original) {
    std::shared_ptr<ContrastPages> pages;
    try {
        pages = std::make_shared<ContrastPageSource>(original);
    } catch (const LocalError&) {
        // Without readable pages each heading keeps its tag text as its title.
    }
    return HeadingOutline::proposal(inspection, edits,
                                    pages ? AdvisoryScanner::pageLines(std::move(pages))
                                          : HeadingOutline::PageLines{});
}

void NavigationModel::load() {
    const std::optional<LocalProject>& open = project();
    if (!open)
        return;
    const PDFInspection& inspection = *open->inspection;
    if (open->edits.outline) {
        entries_ = *open->edits.outline;
    } else {
        entries_.clear();
        static const std::vector<OutlineEntry> none;
        const std::vector<OutlineEntry>& outline = inspection.outline ? *inspection.outline : none;
        entries_.reserve(outline.size() + open->edits.bookmarks.size());
        // Existing bookmarks keep their exact destinations: no page.
        for (const OutlineEntry& entry : outline)
            entries_.push_back({entry.id, entry.parent, entry.title, std::nullopt});
        // Bookmarks added the older, flat way join the outline at the top level.
        for (const BookmarkEdit& bookmark : open->edits.bookmarks)
            entries_.push_back(
                {Uuid::random().text(), std::nullopt, bookmark.title, bookmark.page});
    }
    labels_ = open->edits.pageLabels
                  ? *open->edits.pageLabels
                  : inspection.pageLabels.value_or(std::vector<PageLabelRange>{});
    savedEntries_ = entries_;
    savedLabels_ = labels_;
    selected_ = entries_.empty() ? std::nullopt : std::optional<std::string>(entries_.front().id);
    emit changedState();
    if (host_.takeProposeBookmarks())
        proposeFromHeadings();
}

std::int64_t NavigationModel::pageCount() const {
    const std::optional<LocalProject>& open = project();
    return open ? std::max<std::int64_t>(open->inspection->pageCount, 1) : 1;
}

std::optional<std::string> NavigationModel::navigationReason() const {
    const std::optional<LocalProject>& open = project();
    if (!open || !open->inspection->navigationReason || open->inspection->navigationReason->empty())
        return std::nullopt;
    return open->inspection->navigationReason;
}

bool NavigationModel::changed() const {
    return entries_ != savedEntries_ || labels_ != savedLabels_;
}

void NavigationModel::setMode(Mode mode) {
    if (mode_ == mode)
        return;
    mode_ = mode;
    emit changedState();
}

void NavigationModel::setSelected(std::optional<std::string> id) {
    if (selected_ == id)
        return;
    selected_ = std::move(id);
    emit changedState();
}

std::vector<OutlineEntry> NavigationModel::ordered() const {
    return BookmarkDraft::ordered(entries_);
}

std::int64_t NavigationModel::depth(const OutlineEntry& entry) const {
    return BookmarkDraft::depth(entries_, entry);
}

const OutlineEntry* NavigationModel::selectedEntry() const {
    if (!selected_)
        return nullptr;
    const std::optional<std::size_t> at = BookmarkDraft::find(entries_, *selected_);
    return at ? &entries_[*at] : nullptr;
}

OutlineEntry* NavigationModel::selectedMutable() {
    return const_cast<OutlineEntry*>(std::as_const(*this).selectedEntry());
}

void NavigationModel::setTitle(std::string title) {
    OutlineEntry* entry = selectedMutable();
    if (!entry || entry->title == title)
        return;
    entry->title = std::move(title);
    emit changedState();
}

std::vector<NavigationModel::ParentChoice> NavigationModel::parentChoices() const {
    std::vector<ParentChoice> choices;
    choices.reserve(entries_.size() + 1);
    choices.push_back({"Top level", ""});
    const OutlineEntry* chosen = selectedEntry();
    for (const OutlineEntry& entry : entries_)
        if (&entry != chosen)
            choices.push_back({entry.title, entry.id});
    return choices;
}

std::string NavigationModel::parentValue() const {
    const OutlineEntry* entry = selectedEntry();
    return entry ? entry->parent.value_or(std::string()) : std::string();
}

void NavigationModel::chooseParent(const std::string& value) {
    if (!selected_)
        return;
    const std::optional<std::size_t> at = BookmarkDraft::find(entries_, *selected_);
    if (!at)
        return;
    std::vector<OutlineEntry> candidate = entries_;
    candidate[*at].parent = value.empty() ? std::nullopt : std::optional<std::string>(value);
    if (const std::optional<LocalProject>& open = project()) {
        try {
            OutlineEntry::validate(candidate, *open->inspection);
        } catch (const LocalError& refused) {
            setError(refused.what());
            // The picker shows the parent that stays.
            emit changedState();
            return;
        }
    }
    entries_ = std::move(candidate);
    setError(std::nullopt);
    emit changedState();
}

bool NavigationModel::canReplaceDestination() const {
    const std::optional<LocalProject>& open = project();
    if (!open || !open->inspection->outline || !selected_)
        return false;
    return BookmarkDraft::find(*open->inspection->outline, *selected_).has_value();
}

void NavigationModel::replaceDestination(bool on) {
    OutlineEntry* entry = selectedMutable();
    if (!entry || entry->page.has_value() == on)
        return;
    entry->page = on ? std::optional<std::int64_t>(1) : std::nullopt;
    entry->element.reset(); // it no longer leads to the heading it was made from
    emit changedState();
}

void NavigationModel::setPage(std::int64_t page) {
    OutlineEntry* entry = selectedMutable();
    if (!entry || !entry->page)
        return;
    const std::int64_t bounded = std::clamp<std::int64_t>(page, 1, pageCount());
    if (*entry->page == bounded)
        return;
    entry->page = bounded;
    entry->element.reset(); // it no longer leads to the heading it was made from
    emit changedState();
}

std::optional<std::int64_t> NavigationModel::destinationPage() const {
    const OutlineEntry* entry = selectedEntry();
    if (!entry)
        return std::nullopt;
    if (entry->page)
        return entry->page;
    const OutlineEntry* existing = documentBookmark(entry->id);
    return existing ? existing->page : std::nullopt;
}

const OutlineEntry* NavigationModel::documentBookmark(const std::string& id) const {
    const std::optional<LocalProject>& open = project();
    if (!open || !open->inspection->outline)
        return nullptr;
    const std::vector<OutlineEntry>& outline = *open->inspection->outline;
    const std::optional<std::size_t> at = BookmarkDraft::find(outline, id);
    return at ? &outline[*at] : nullptr;
}

std::optional<std::vector<NavigationModel::TagChoice>> NavigationModel::tagChoices() const {
    const OutlineEntry* entry = selectedEntry();
    const std::optional<std::int64_t> page = destinationPage();
    if (!entry || !page)
        return std::nullopt;
    if (!entry->page) {
        const OutlineEntry* existing = documentBookmark(entry->id);
        if (existing && existing->element)
            return std::nullopt;
    }
    const auto heading = [](std::string_view role) {
        return role == "H" ||
               (role.size() == 2 && role[0] == 'H' && role[1] >= '1' && role[1] <= '6');
    };
    std::vector<TagChoice> headings;
    std::vector<TagChoice> others;
    for (const ReadingTag& tag : host_.readingTags()) {
        if (tag.page != page || tag.role == "Artifact")
            continue;
        if (headings.size() + others.size() == maximumTagChoices)
            break;
        std::string title = StructureRow::name(tag.role);
        if (const std::string text = Text::collapse(TagText::of(tag)); !text.empty())
            title += " · " + Text::graphemePrefix(text, 60);
        (heading(tag.role) ? headings : others).push_back({std::move(title), tag.id});
    }
    std::vector<TagChoice> choices{{"No tag (page only)", ""}};
    choices.insert(choices.end(), std::make_move_iterator(headings.begin()),
                   std::make_move_iterator(headings.end()));
    choices.insert(choices.end(), std::make_move_iterator(others.begin()),
                   std::make_move_iterator(others.end()));
    return choices;
}

std::string NavigationModel::tagValue() const {
    const OutlineEntry* entry = selectedEntry();
    return entry ? entry->element.value_or(std::string()) : std::string();
}

void NavigationModel::chooseTag(const std::string& value) {
    OutlineEntry* entry = selectedMutable();
    const std::optional<std::string> element =
        value.empty() ? std::nullopt : std::optional<std::string>(value);
    if (!entry || entry->element == element)
        return;
    entry->element = element;
    emit changedState();
}

void NavigationModel::addBookmark() {
    OutlineEntry entry{Uuid::random().text(), std::nullopt, "New bookmark", 1};
    selected_ = entry.id;
    entries_.push_back(std::move(entry));
    emit changedState();
}

void NavigationModel::remove() {
    if (!selectedEntry())
        return;
    entries_ = BookmarkDraft::removed(std::move(entries_), *selected_);
    selected_ = entries_.empty() ? std::nullopt : std::optional<std::string>(entries_.front().id);
    emit changedState();
}

void NavigationModel::move(int offset) {
    if (!selected_)
        return;
    std::vector<OutlineEntry> next = BookmarkDraft::moved(entries_, *selected_, offset);
    if (next == entries_)
        return;
    entries_ = std::move(next);
    emit changedState();
}

bool NavigationModel::canAddLabelRange() const {
    return static_cast<std::int64_t>(labels_.size()) < pageCount();
}

void NavigationModel::addLabelRange() {
    // The page after the last range entered, not the highest one.
    const std::int64_t page = labels_.empty() ? 1 : std::min(pageCount(), labels_.back().page + 1);
    labels_.push_back({page, "D", "", 1});
    emit changedState();
}

void NavigationModel::removeLabelRange(std::size_t index) {
    if (index >= labels_.size())
        return;
    labels_.erase(labels_.begin() + static_cast<std::ptrdiff_t>(index));
    emit changedState();
}

void NavigationModel::editLabel(std::size_t index,
                                const std::function<void(PageLabelRange&)>& edit) {
    if (index >= labels_.size())
        return;
    const PageLabelRange before = labels_[index];
    edit(labels_[index]);
    if (labels_[index] != before)
        emit changedState();
}

void NavigationModel::setLabelPage(std::size_t index, std::int64_t page) {
    editLabel(index, [&](PageLabelRange& range) {
        range.page = std::clamp<std::int64_t>(page, 1, pageCount());
    });
}

void NavigationModel::setLabelStyle(std::size_t index, std::string style) {
    editLabel(index, [&](PageLabelRange& range) { range.style = std::move(style); });
}

void NavigationModel::setLabelPrefix(std::size_t index, std::string prefix) {
    editLabel(index, [&](PageLabelRange& range) { range.prefix = std::move(prefix); });
}

void NavigationModel::setLabelStart(std::size_t index, std::int64_t start) {
    editLabel(index, [&](PageLabelRange& range) {
        range.start = std::clamp<std::int64_t>(start, 1, maximumStart);
    });
}

void NavigationModel::proposeFromHeadings() {
    const std::optional<LocalProject>& open = project();
    if (!open)
        return;
    proposing_ = true;
    proposal_.reset();
    const std::uint64_t run = ++proposalRun_;
    // The proposal compares against the working outline, so headings a draft bookmark already
    // covers are not proposed again.
    PDFEdits edits = open->edits;
    edits.outline = entries_;
    edits.bookmarks.clear();
    await(
        detached(executor_,
                 [headings = headings_, inspection = open->inspection, edits = std::move(edits),
                  original = open->original] { return headings(*inspection, edits, original); }),
        this,
        [this, run](const HeadingOutlineProposal& proposal) {
            if (run != proposalRun_ || !proposing_)
                return;
            proposal_ = proposal;
            emit proposalChanged();
        },
        [this, run](std::exception_ptr) {
            if (run == proposalRun_)
                closeProposal();
        });
    emit proposalChanged();
}

void NavigationModel::addProposed(std::vector<OutlineEntry> entries) {
    if (!entries.empty())
        selected_ = entries.front().id;
    entries_.insert(entries_.end(), std::make_move_iterator(entries.begin()),
                    std::make_move_iterator(entries.end()));
    setError(std::nullopt);
    emit changedState();
}

void NavigationModel::closeProposal() {
    if (!proposing_ && !proposal_)
        return;
    proposing_ = false;
    proposal_.reset();
    ++proposalRun_;
    emit proposalChanged();
}

void NavigationModel::save() {
    if (!changed()) {
        emit closeRequested();
        return;
    }
    // Stored in page order; the sheet keeps the order the user made. Labels left as they were
    // are not stored: the draft keeps its own, or the document its own (or none).
    std::optional<std::vector<PageLabelRange>> sorted;
    if (labels_ != savedLabels_) {
        sorted = labels_;
        std::stable_sort(
            sorted->begin(), sorted->end(),
            [](const PageLabelRange& a, const PageLabelRange& b) { return a.page < b.page; });
    }
    try {
        host_.applyNavigation(entries_, std::move(sorted));
    } catch (const std::exception& refused) {
        setError(refused.what());
        return;
    }
    emit closeRequested();
}

void NavigationModel::cancel() {
    if (changed())
        setConfirmCancel(true);
    else
        emit closeRequested();
}

void NavigationModel::discard() {
    setConfirmCancel(false);
    emit closeRequested();
}

void NavigationModel::keepEditing() {
    setConfirmCancel(false);
}

void NavigationModel::setError(std::optional<std::string> value) {
    if (error_ == value)
        return;
    error_ = std::move(value);
    emit errorChanged();
}

void NavigationModel::setConfirmCancel(bool value) {
    if (confirmCancel_ == value)
        return;
    confirmCancel_ = value;
    emit confirmCancelChanged();
}

} // namespace pelorin
