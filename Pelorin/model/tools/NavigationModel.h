#pragma once

#include "Pelorin/model/shell/Executor.h"
#include "Pelorin/model/tools/NavigationHost.h"
#include "core/base/Bytes.h"
#include "core/checks/HeadingOutline.h"

#include <QObject>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelorin {

// The navigation editor "Document navigation": working copies of the open document's bookmark
// outline and page-label table, edited in two modes and stored together through the host. Nothing
// reaches the project before `save()`; leaving with unsaved changes asks first.
//
// GUI thread only. The heading proposal reads the original PDF's page text on `executor`; its
// result is used only while that proposal is still wanted.
class NavigationModel final : public QObject {
    Q_OBJECT

public:
    enum class Mode { bookmarks, labels };

    // One choice of the "Parent" picker: the text shown and the parent id it stands for ("" for
    // the top level).
    struct ParentChoice {
        std::string title;
        std::string value;
    };

    // One choice of the "Tag" picker: the text shown and the element id it stands for ("" for
    // none).
    struct TagChoice {
        std::string title;
        std::string value;

        bool operator==(const TagChoice&) const = default;
    };
    // The most elements of one page the "Tag" picker lists.
    static constexpr std::size_t maximumTagChoices = 500;

    // One numbering choice of a page-label range: the style code and how it is shown.
    struct StyleChoice {
        std::string_view style;
        std::string_view label;
    };
    static constexpr std::array<StyleChoice, 6> styles{{{"D", "1, 2, 3"},
                                                        {"r", "i, ii, iii"},
                                                        {"R", "I, II, III"},
                                                        {"a", "a, b, c"},
                                                        {"A", "A, B, C"},
                                                        {"", "Prefix only"}}};
    static constexpr std::int64_t maximumStart = 1'000'000;

    // The headings of a document that may become bookmarks, given its inspection, a draft that
    // carries the working outline, and the original PDF whose page text titles them.
    using HeadingReader = std::function<HeadingOutlineProposal(
        const PDFInspection& inspection, const PDFEdits& edits, const SharedBytes& original)>;

    // Starts with empty drafts; `load` fills them. The host and executor must outlive the model.
    NavigationModel(NavigationHost& host, Executor& executor, HeadingReader headings,
                    QObject* parent = nullptr);

    // The heading reader of the running application: page text through the page layer; a PDF
    // that does not open titles each heading by its tag text.
    static HeadingOutlineProposal readHeadings(const PDFInspection& inspection,
                                               const PDFEdits& edits, const SharedBytes& original);

    // Takes the drafts from the open project (its outline edit, else the document's outline with
    // destinations kept followed by the draft's flat bookmarks; its page-label edit, else the
    // document's labels), remembers them as loaded, selects the first bookmark, and opens the
    // heading proposal when the advisory sheet asked for it. Nothing without a project.
    void load();

    const std::optional<LocalProject>& project() const { return host_.project(); }
    bool canEdit() const { return host_.canEdit(); }
    // The inspection's page count, at least 1; 1 without a project.
    std::int64_t pageCount() const;
    // Why the document's outline and page labels cannot be edited; none when they can.
    std::optional<std::string> navigationReason() const;

    const std::vector<OutlineEntry>& entries() const { return entries_; }
    const std::vector<PageLabelRange>& labels() const { return labels_; }
    const std::optional<std::string>& selected() const { return selected_; }
    const std::optional<std::string>& error() const { return error_; }
    Mode mode() const { return mode_; }
    bool proposing() const { return proposing_; }
    const std::vector<OutlineEntry>& savedEntries() const { return savedEntries_; }
    const std::vector<PageLabelRange>& savedLabels() const { return savedLabels_; }
    bool confirmCancel() const { return confirmCancel_; }
    // Either draft differs from the one loaded, entry by entry, order included.
    bool changed() const;

    void setMode(Mode mode);
    void setSelected(std::optional<std::string> id);

    // Bookmarks. The entries in tree order, and how deep an entry is listed.
    std::vector<OutlineEntry> ordered() const;
    std::int64_t depth(const OutlineEntry& entry) const;
    // The first entry with the selected id; none when nothing is selected or no entry has it.
    const OutlineEntry* selectedEntry() const;
    void setTitle(std::string title);
    // "Top level", then every other entry in list order (descendants too: validation refuses
    // them).
    std::vector<ParentChoice> parentChoices() const;
    // The selected entry's parent id, "" at the top level.
    std::string parentValue() const;
    // Moves the selected entry under `value` ("" for the top level). With a project open the
    // whole candidate draft is validated first; a refusal goes to `error` and changes nothing.
    void chooseParent(const std::string& value);
    // Only a bookmark of the document's own outline may keep its original destination.
    bool canReplaceDestination() const;
    // On: the selected bookmark opens page 1; off: it keeps its original destination.
    void replaceDestination(bool on);
    // The selected bookmark's page, within 1 and the page count; only while it has one. A
    // bookmark made from a heading then no longer leads to that heading's tag.
    void setPage(std::int64_t page);
    // The page the selected bookmark leads to: its replacement page, else the page of the
    // document's bookmark whose destination it keeps; none when neither is known.
    std::optional<std::int64_t> destinationPage() const;
    // The "Tag" picker of the selected bookmark, so that one leading to a page but not to a tag
    // can lead to a structure element there too (a structure destination, ISO 32000-2,
    // 12.3.2.3, which PDF/UA-2 asks of every destination inside a document): "No tag (page
    // only)" for "", then the headings on its destination page and then its other elements,
    // each group in reading order, shown by role and text. None when nothing is selected, the
    // page is unknown, or the bookmark keeps a destination that already leads to a tag.
    std::optional<std::vector<TagChoice>> tagChoices() const;
    // The element the selected bookmark leads to; "" for none.
    std::string tagValue() const;
    // The selected bookmark leads to the element `value` beside its page ("" for the page only).
    void chooseTag(const std::string& value);
    // A top-level "New bookmark" on page 1 at the end, selected.
    void addBookmark();
    // Removes the selected bookmark (its children move up a level) and selects the first one.
    void remove();
    // Moves the selected bookmark among its siblings: -1 earlier, +1 later.
    void move(int offset);

    // Page labels, each range by its position in `labels`.
    bool canAddLabelRange() const;
    // Starts on page 1, or on the page after the last range entered (at most the last page).
    void addLabelRange();
    void removeLabelRange(std::size_t index);
    void setLabelPage(std::size_t index, std::int64_t page);
    void setLabelStyle(std::size_t index, std::string style);
    void setLabelPrefix(std::size_t index, std::string prefix);
    void setLabelStart(std::size_t index, std::int64_t start);

    // Heading proposal: reads the proposal for the working outline, then `proposal` holds it
    // until the proposal sheet closes. Nothing without a project.
    void proposeFromHeadings();
    const std::optional<HeadingOutlineProposal>& proposal() const { return proposal_; }
    // Appends the approved entries, selects the first of them and clears the error line.
    void addProposed(std::vector<OutlineEntry> entries);
    void closeProposal();

    // Leaving. `save` closes when nothing changed, else stores both drafts (page labels sorted
    // by page) through the host and closes, or stays with the refusal in `error`. `cancel` asks
    // first when something changed; `discard` closes without saving; `keepEditing` only closes
    // the question.
    void save();
    void cancel();
    void discard();
    void keepEditing();

signals:
    // The drafts, the selection, the mode or the host's state changed: the views redraw.
    void changedState();
    void errorChanged();
    void confirmCancelChanged();
    // The proposal arrived or went.
    void proposalChanged();
    // The editor is done; the sheet closes.
    void closeRequested();

private:
    void setError(std::optional<std::string> value);
    void setConfirmCancel(bool value);
    void editLabel(std::size_t index, const std::function<void(PageLabelRange&)>& edit);
    OutlineEntry* selectedMutable();
    // The bookmark of the document's own outline with this id; none when it has none.
    const OutlineEntry* documentBookmark(const std::string& id) const;

    NavigationHost& host_;
    Executor& executor_;
    HeadingReader headings_;
    std::vector<OutlineEntry> entries_;
    std::vector<PageLabelRange> labels_;
    std::optional<std::string> selected_;
    std::optional<std::string> error_;
    Mode mode_ = Mode::bookmarks;
    bool proposing_ = false;
    std::vector<OutlineEntry> savedEntries_;
    std::vector<PageLabelRange> savedLabels_;
    bool confirmCancel_ = false;
    std::optional<HeadingOutlineProposal> proposal_;
    // Counts proposal requests, so only the newest one's result is shown.
    std::uint64_t proposalRun_ = 0;
};

} // namespace pelorin
