#include "engine/ops/TagProposer.h"

#include "core/base/LocalError.h"
#include "core/base/Text.h"
#include "core/base/Uuid.h"
#include "core/structure/StructurePlan.h"
#include "engine/ops/BlockGeometry.h"
#include "engine/ops/ContentsPages.h"
#include "engine/ops/DrawingFigures.h"
#include "engine/ops/FieldLabels.h"
#include "engine/ops/HeadingLevels.h"
#include "engine/ops/HeadingStyles.h"
#include "engine/ops/LinkPlacement.h"
#include "engine/ops/ListItems.h"
#include "engine/ops/PageFurniture.h"
#include "engine/ops/ParagraphBreaks.h"
#include "engine/ops/ScatteredGlyphs.h"
#include "engine/ops/TableLayout.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>

namespace pelorin::engine {

namespace {

constexpr double sameHeight = 2;           // points between the places of a repeated header
constexpr std::size_t shortCell = 40;      // bytes of text of a short cell in a row
constexpr std::size_t titlePageText = 600; // bytes of text a title page holds at most
constexpr std::size_t titlePageAfter = 5;  // pages a document with a title page has at least
constexpr double sameSize = 1.1;           // sizes of one heading's blocks within this ratio
constexpr double lineGap = 2;              // sizes between the blocks of one heading on a line

struct Note {
    std::string confidence;
    std::string reason;
    bool flagged = false;
};

using Geometry = BlockGeometry;

// The lists open while items go on: the outermost first, each with its last item (where its
// label and text stand, and where it ends) and that item's LBody, which holds a list nested
// under it and the blocks that go on with it.
struct OpenList {
    struct Level {
        std::string list;
        ListItems::Item last;
        std::optional<std::string> body;
    };
    std::vector<Level> levels;
    void reset() { levels.clear(); }
};

// Text of nothing but white space: there is nothing to read.
bool blank(const PDFContentItem& item) {
    return item.kind == "text" && Text::trim(item.text).empty();
}

class Planner {
public:
    Planner(const std::vector<PDFContentItem>& items, const std::set<std::string>& bold,
            const std::set<std::string>& fixedPitch,
            const std::map<std::string, std::string>& linkTargets,
            const std::vector<std::vector<std::string>>& inseparable,
            const std::vector<GraphicFact>& graphics)
        : items_(items), bold_(bold), fixedPitch_(fixedPitch),
          links_(items, heldTogether(inseparable), linkTargets), fields_(items),
          drawings_(items, heldTogether(inseparable)), whole_(heldTogether(inseparable)),
          lists_(items, whole_), headingStyles_(items, bold, fixedPitch) {
        for (std::size_t group = 0; group < inseparable.size(); ++group) {
            for (const auto& id : inseparable[group]) {
                groupOf_[id] = group;
            }
        }
        for (const auto& item : items_) {
            if (item.kind == "text") {
                textOf_[item.id] = &item;
                if (item.children) {
                    for (const auto& run : *item.children) {
                        textOf_[run.id] = &run;
                    }
                }
            }
        }
        furniture_ = PageFurniture::find(items_, headingStyles_.body());
        contentsPages_ = ContentsPages::find(items_, furniture_);
        findTitlePage();
        keepGroupsTogether(inseparable);
        findScatteredGlyphs();
        findRows();
        tables_ = TableLayout::find(items_, apartFromTables(), lists_,
                                    {bold_, graphics, openingHeadingIds()});
        rows_.insert(tables_.rows().begin(), tables_.rows().end());
    }

    TaggingProposal plan() {
        const auto root =
            add("Document", std::nullopt, {},
                Note{"high", "Holds the whole document, as every tagged PDF needs.", false});
        OpenList list;
        for (const auto& item : items_) {
            if (joinsGroup(item)) {
                placeFieldsAfter(item, root, list);
                continue;
            }
            if (lists_.labels(item.id)) {
                continue; // the bullet drawn apart goes with the item it labels
            }
            const auto group = groupOf_.find(item.id);
            // Decoration and links placed in the text under them leave a list open; a block
            // that goes on with its last item goes into that item.
            const auto body = continuedItem(item, list);
            const bool listed =
                item.kind == "mark" || blank(item) || furniture_.contains(item.id) ||
                (item.kind == "link" && links_.placed(item.id)) || listItem(item) || body;
            if (!listed) {
                list.reset();
            }
            if (item.kind == "text" && !contentsPages_.contains(item.page)) {
                contents_.reset();
            }
            place(item, body.value_or(root), list);
            if (item.kind == "text" && !blank(item)) {
                lastText_ = {&item, lastAdded_};
            }
            if (body) {
                list.levels.back().last.page = item.page;
                list.levels.back().last.bottom = (*item.bounds)[1];
            }
            placeMarksApart(item, root);
            if (group != groupOf_.end()) {
                // The element just added holds the item: the group's other items join it.
                holderOf_[group->second] = lastAdded_;
                for (const auto* waiting : waiting_[group->second]) {
                    joinsGroup(*waiting);
                }
            }
            placeFieldsAfter(item, root, list);
        }
        levelHeadings();
        finishSummary();
        return std::move(proposal_);
    }

private:
    // An item that cannot be marked apart from an earlier one goes to the element that holds
    // that one, which is flagged for a person to check unless it is decoration.
    bool joinsGroup(const PDFContentItem& item) {
        const auto group = groupOf_.find(item.id);
        if (group == groupOf_.end()) {
            return false;
        }
        const auto holder = holderOf_.find(group->second);
        if (holder == holderOf_.end()) {
            // White space waits for the first item of its group with text to read, if any.
            if (blank(item) && withText_.contains(group->second)) {
                waiting_[group->second].push_back(&item);
                return true;
            }
            return false;
        }
        auto& element = proposal_.items[holder->second];
        element.content.push_back(item.id);
        auto& note = proposal_.notes.at(element.id);
        if (element.role != "Artifact" && !note.flagged) {
            note.flagged = true;
            note.reason += " It also holds content drawn together with it, which cannot be "
                           "tagged apart.";
        }
        return true;
    }

    void place(const PDFContentItem& item, const std::string& root, OpenList& list) {
        if (scatteredIds_.contains(item.id)) {
            if (const auto page = scattered_.find(item.page); page != scattered_.end()) {
                add("Figure", root, std::move(page->second),
                    Note{"low",
                         "Letters strewn over the page as a picture, which nobody reads as "
                         "words: describe it, or mark it as an artifact if it only decorates.",
                         true},
                    item.page);
                scattered_.erase(page);
                figures_ = true;
            }
            return;
        }
        if (const auto* drawing = drawings_.figureOf(item.id)) {
            if (auto content = drawings_.take(*drawing)) {
                add("Figure", root, std::move(*content),
                    Note{"low",
                         "A picture drawn with lines and shapes, with the text inside it: "
                         "describe it, or mark it as an artifact if it only decorates.",
                         true},
                    item.page);
                figures_ = true;
            }
            return;
        }
        if (item.kind == "link") {
            if (!links_.placed(item.id)) {
                add("Link", root, {item.id}, Note{"high", "A link on the page.", false}, item.page);
            }
        } else if (item.kind == "form") {
            if (fields_.labelled(item.id)) {
                return; // read after its label
            }
            add("Form", root, {item.id}, Note{"high", "A form field.", false}, item.page);
        } else if (item.kind == "image") {
            add("Figure", root, {item.id},
                Note{"low",
                     "An image: describe it, or mark it as an artifact if it only decorates.",
                     true},
                item.page);
            figures_ = true;
        } else if (blank(item)) {
            add("Artifact", root, {item.id},
                Note{"medium", "Only white space, which nothing reads out.", false}, item.page);
        } else if (furniture_.contains(item.id)) {
            add("Artifact", root, {item.id}, Note{"medium", furniture_.at(item.id), false},
                item.page);
        } else if (contentsEntry(item)) {
            addEntries(item, root);
        } else if (const auto tables = tables_.tablesOf(item.id); !tables.empty()) {
            addTables(tables, item, root, list);
        } else if (item.kind == "mark") {
            add("Artifact", root, {item.id},
                Note{"medium", "A small mark drawn beside the text, which only decorates.", false},
                item.page);
        } else if (listItem(item)) {
            addListItems(item, root, list);
        } else if (titleLine(item)) {
            add("P", root, {item.id},
                Note{"medium", "A line of the title page, not a section heading.", false},
                item.page);
        } else if (auto pieces = headingStyles_.pieces(item, !groupOf_.contains(item.id),
                                                       sideBySide_.contains(item.id));
                   pieces.size() > 1 || pieces.front().tier) {
            // Headings, each ending where its style ends, and the text under them (HeadingStyles).
            for (auto& piece : pieces) {
                if (piece.tier && &piece == &pieces.front() && continuesHeadingLine(item)) {
                    joinHeadingLine(*piece.tier, std::move(piece.ids), item.page, piece.text);
                } else if (piece.tier) {
                    addHeading(*piece.tier, root, std::move(piece.ids), piece.reason, item.page,
                               piece.text);
                } else {
                    addParagraph(root, std::move(piece.ids), item.page);
                }
            }
        } else if (rows_.contains(item.id)) {
            add("P", root, {item.id},
                Note{"low",
                     "Stands in a row of short cells: it may belong to a table, which a "
                     "person should tag.",
                     true},
                item.page);
            rowsFlagged_ = true;
        } else {
            addParagraph(root, {item.id}, item.page);
        }
    }

    // One LI per item of the block (ListItems), its bullet or number drawn apart as its Lbl and
    // its text as its LBody; an item set further right than the one before it opens a list in
    // that one's LBody, and one set further left goes back to the list of its own depth. With
    // `only`, the items hold only those of the block's runs (the rest is a table's).
    void addListItems(const PDFContentItem& item, const std::string& root, OpenList& list,
                      const std::set<std::string>* only = nullptr) {
        for (auto& entry : lists_.of(item)) {
            if (only != nullptr) {
                entry.ids = runsOf(std::move(entry.ids), item);
                std::erase_if(entry.ids, [&](const auto& id) { return !only->contains(id); });
                std::erase_if(entry.label, [&](const auto& id) { return tables_.holds(id); });
                if (entry.ids.empty()) {
                    std::erase_if(entry.label, [&](const auto& id) { return !only->contains(id); });
                    if (!entry.label.empty()) {
                        addParagraph(root, std::move(entry.label), item.page);
                    }
                    continue;
                }
            }
            if (!entry.labelled) {
                addParagraph(root, std::move(entry.ids), item.page);
                continue;
            }
            marksPlaced_.insert(entry.label.begin(), entry.label.end());
            auto& levels = list.levels;
            while (levels.size() > 1 && ListItems::shallower(entry, levels.back().last.left)) {
                levels.pop_back();
            }
            if (levels.empty() ||
                (ListItems::deeper(entry, levels.back().last.left) && levels.back().body)) {
                const auto parent = levels.empty() ? root : *levels.back().body;
                levels.push_back(
                    {add("L", parent, {},
                         Note{"medium", "Items that start with a bullet or a number.", false},
                         item.page),
                     {},
                     std::nullopt});
            }
            const auto listItem = add(
                "LI", levels.back().list, {},
                Note{"medium", "One item of the list: its bullet or number and its text.", false},
                item.page);
            if (!entry.label.empty()) {
                add("Lbl", listItem, entry.label,
                    Note{"medium", "The item's bullet or number.", false}, item.page);
            }
            // The item's text, and the paragraphs that go on in it after its first (a listing
            // under the item's line) as Ps inside its LBody.
            auto paragraphs = paragraphsOf(std::move(entry.ids));
            levels.back().body =
                add("LBody", listItem, std::move(paragraphs.front()),
                    Note{"medium", "Starts with a bullet or a number.", false}, item.page);
            for (std::size_t p = 1; p < paragraphs.size(); ++p) {
                add("P", *levels.back().body, std::move(paragraphs[p]),
                    Note{"medium", "A paragraph of the item's text.", false}, item.page);
            }
            levels.back().last = std::move(entry);
        }
    }

    // The LBody of the open list item that `item` goes on with (ListItems::continues): of the
    // items open at each depth, the deepest one whose text it is indented to, with the lists
    // nested deeper closed. Headings, list items, contents, furniture and items held together
    // with others go on with none.
    std::optional<std::string> continuedItem(const PDFContentItem& item, OpenList& list) const {
        if (list.levels.empty() || !list.levels.back().body || groupOf_.contains(item.id) ||
            furniture_.contains(item.id) || contentsEntry(item) || blank(item) ||
            lists_.starts(item) || titleLine(item)) {
            return std::nullopt;
        }
        auto& levels = list.levels;
        const auto last = levels.back().last;
        auto depth = levels.size();
        while (depth > 0 && !ListItems::continues(item, levels[depth - 1].last, last)) {
            --depth;
        }
        if (depth == 0 ||
            std::ranges::any_of(headingStyles_.pieces(item, true, sideBySide_.contains(item.id)),
                                [](const auto& piece) { return piece.tier.has_value(); })) {
            return std::nullopt;
        }
        levels.resize(depth);
        return levels.back().body;
    }

    // Each table that holds text of `item` (TableLayout), where its first text is read, flagged
    // for a person to check: a TR per row, its cells TD, or TH where the table's style sets them
    // apart as headers (the first row's with a column scope, the first column's with a row
    // scope). The headings the item opens with come before them; the text of the item that no
    // table holds is read before them where it comes before the tables' first text (as the list
    // items it opens, or a paragraph), and in a paragraph after them else.
    void addTables(const std::vector<const TableLayout::Table*>& tables, const PDFContentItem& item,
                   const std::string& root, OpenList& list) {
        std::set<std::string> headed; // the block's opening headings, read before its tables
        for (auto& heading : openingHeadings(item)) {
            // What a table holds of it is the table's header row; the rest stays a heading.
            if (tables_.holds(item.id)) {
                continue;
            }
            auto ids = runsOf(heading.ids, item);
            if (std::erase_if(ids, [&](const auto& id) { return tables_.holds(id); }) > 0) {
                if (ids.empty()) {
                    continue;
                }
                heading.ids = std::move(ids);
            }
            headed.insert(heading.ids.begin(), heading.ids.end());
            addHeading(*heading.tier, root, std::move(heading.ids), heading.reason, item.page,
                       heading.text);
        }
        // The rest of the block's text: what comes before the first text a table holds is read
        // before the tables, the rest after them.
        auto after = tables_.rest(item);
        std::erase_if(after, [&](const auto& id) { return headed.contains(id); });
        std::vector<std::string> before;
        for (std::size_t run = 0; item.children && run < item.children->size(); ++run) {
            const auto& id = (*item.children)[run].id;
            if (tables_.holds(id) || after.empty()) {
                break;
            }
            if (id == after.front()) {
                before.push_back(id);
                after.erase(after.begin());
            }
        }
        if (!before.empty() && listItem(item)) {
            const std::set<std::string> only(before.begin(), before.end());
            addListItems(item, root, list, &only);
            list.reset(); // a list goes on after the tables in a list of its own
        } else if (!before.empty()) {
            addParagraph(root, std::move(before), item.page);
        }
        for (const auto* table : tables) {
            if (!tablesPlaced_.insert(table).second) {
                continue;
            }
            const auto id = add("Table", root, {},
                                Note{"low",
                                     "Text set in rows and columns. Check the table's rows, "
                                     "columns and headers.",
                                     true},
                                item.page);
            for (std::size_t r = 0; r < table->rows.size(); ++r) {
                if (table->repeatedHeaders.contains(r)) {
                    std::vector<std::string> repeated;
                    for (const auto& cell : table->rows[r]) {
                        repeated.insert(repeated.end(), cell.begin(), cell.end());
                    }
                    add("Artifact", root, std::move(repeated),
                        Note{"medium",
                             "The table's header row, repeated where the table goes on to a new "
                             "page.",
                             false},
                        item.page);
                    continue;
                }
                const auto tableRow =
                    add("TR", id, {}, Note{"medium", "One row of the table.", false}, item.page);
                for (std::size_t c = 0; c < table->rows[r].size(); ++c) {
                    const bool heads = r == 0 && table->headers.row;
                    const bool leads = c == 0 && table->headers.column && !heads;
                    add(heads || leads ? "TH" : "TD", tableRow, table->rows[r][c],
                        Note{"medium",
                             heads   ? "A cell of the table's first row, set apart as the header "
                                       "of its column."
                             : leads ? "The first cell of its row, set apart as the row's header."
                                     : "A cell of the table.",
                             false},
                        item.page);
                    if (heads || leads) {
                        proposal_.items[lastAdded_].scope = heads ? "Column" : "Row";
                    }
                }
            }
        }
        if (!after.empty()) {
            addParagraph(root, std::move(after), item.page);
        }
    }

    // The bullets drawn before lines of a block that went to no list, as decoration.
    void placeMarksApart(const PDFContentItem& item, const std::string& root) {
        for (auto& mark : lists_.marksOf(item)) {
            if (!marksPlaced_.contains(mark)) {
                add("Artifact", root, {std::move(mark)},
                    Note{"medium", "A bullet drawn beside text that is no list.", false},
                    item.page);
            }
        }
    }

    // The ids of some of `item`'s text, the whole block given as its runs, so that a table's
    // part of them can be told from the rest.
    static std::vector<std::string> runsOf(std::vector<std::string> ids,
                                           const PDFContentItem& item) {
        if (ids == std::vector<std::string>{item.id} && item.children) {
            ids.clear();
            std::ranges::transform(*item.children, std::back_inserter(ids), &PDFContentItem::id);
        }
        return ids;
    }

    // Items that take no part in a table: white space, furniture, contents, title-page lines,
    // the labels of pictures and items held together with others.
    std::set<std::string> apartFromTables() const {
        auto apart = whole_;
        for (const auto& item : items_) {
            if (blank(item) || furniture_.contains(item.id) || contentsPages_.contains(item.page) ||
                titleLine(item) || drawings_.figureOf(item.id) != nullptr ||
                scatteredIds_.contains(item.id)) {
                apart.insert(item.id);
            }
        }
        return apart;
    }

    // The ids of the headings that open text blocks: no cells of a table, but a table's header
    // row where they stand over its columns (a section's number and title stand a quad apart, as
    // two cells would; a margin's line number stands beside a heading as beside any line).
    std::set<std::string> openingHeadingIds() const {
        std::set<std::string> ids;
        for (const auto& item : items_) {
            if (item.kind == "text") {
                for (const auto& heading : openingHeadings(item)) {
                    ids.insert(heading.ids.begin(), heading.ids.end());
                }
            }
        }
        return ids;
    }

    // The headings a text block opens with, before any text under them (HeadingStyles).
    std::vector<HeadingStyles::Piece> openingHeadings(const PDFContentItem& item) const {
        auto pieces =
            headingStyles_.pieces(item, !groupOf_.contains(item.id), sideBySide_.contains(item.id));
        const auto body = std::ranges::find_if(pieces, [](const auto& p) { return !p.tier; });
        pieces.erase(body, pieces.end());
        return pieces;
    }

    // Text that starts a list item (ListItems), unless it is set as a heading ("1. Purpose"), or
    // opens with one set larger than the text under it ("1. Introduction" over its paragraph), or
    // with a bold line that holds a section number or an index's letter alone; an item's own
    // first line may be set in bold.
    bool listItem(const PDFContentItem& item) const {
        if (!lists_.starts(item)) {
            return false;
        }
        if (headingStyles_.pieces(item, false, sideBySide_.contains(item.id)).front().tier) {
            return false;
        }
        const auto opening = openingHeadings(item);
        if (opening.empty()) {
            return true;
        }
        const auto text = Text::trim(opening.front().text);
        return HeadingStyles::boldOnly(opening.front()) &&
               HeadingLevels::numberingDepth(text) == 0 && text.size() > 1;
    }

    bool contentsEntry(const PDFContentItem& item) const {
        return item.kind == "text" && contentsPages_.contains(item.page);
    }

    // The text of a contents page in the TOC its pages fill: the title before the first entry
    // ("Contents") as a heading before it where it is set as one, else as its Caption, then one
    // TOCI per line of each block; a page number or leader dots drawn apart go to the entry before
    // them.
    void addEntries(const PDFContentItem& item, const std::string& root) {
        const bool entry = ContentsPages::entry(item.text) ||
                           ContentsPages::endOfEntry(item.text) ||
                           HeadingLevels::numberingDepth(item.text) > 0;
        if (!contents_.toc) {
            // A title set as a heading ("Contents" in the chapters' style) is one, so that a
            // reader finds the contents among the headings; the TOC follows it.
            auto title = entry ? std::vector<HeadingStyles::Piece>{}
                               : headingStyles_.pieces(item, false, sideBySide_.contains(item.id));
            if (title.size() == 1 && title.front().tier) {
                addHeading(*title.front().tier, root, {item.id}, title.front().reason, item.page,
                           item.text);
            }
            contents_.toc = add("TOC", root, {},
                                Note{"medium",
                                     "A contents page: each entry names a part of the document "
                                     "and its page.",
                                     false},
                                item.page);
            if (!entry) {
                if (title.size() != 1 || !title.front().tier) {
                    add("Caption", *contents_.toc, {item.id},
                        Note{"medium", "The title of the contents.", false}, item.page);
                }
                return;
            }
        }
        if (contents_.lastEntry && ContentsPages::endOfEntry(item.text) &&
            !groupOf_.contains(item.id)) {
            joinLastEntry({item.id}, item.page);
            return;
        }
        for (auto& line : linesOf(item)) {
            if (contents_.lastEntry && ContentsPages::endOfEntry(line.text)) {
                joinLastEntry(std::move(line.ids), item.page);
                continue;
            }
            add("TOCI", *contents_.toc, std::move(line.ids),
                Note{"medium", "One entry of the contents, with its page number.", false},
                item.page);
            contents_.lastEntry = lastAdded_;
        }
    }

    // A page number or leader dots that end the entry before them, drawn apart from it.
    void joinLastEntry(std::vector<std::string> content, std::int64_t page) {
        appendTo(*contents_.lastEntry, std::move(content),
                 "The end of the contents entry: its page number.", page);
    }

    // Text that continues element `index`, the last one added: it follows what the element holds,
    // in its Link when a link is over it; once the element has children, in a Span after them,
    // so that it is read last.
    void appendTo(std::size_t index, std::vector<std::string> content, const std::string& reason,
                  std::int64_t page) {
        auto pieces = linkPieces(proposal_.items[index].role, content);
        const auto id = proposal_.items[index].id;
        const auto children =
            std::any_of(proposal_.items.begin() + static_cast<std::ptrdiff_t>(index) + 1,
                        proposal_.items.end(), [&](const auto& item) { return item.parent == id; });
        if (!content.empty()) {
            if (children) {
                add("Span", id, std::move(content), Note{"medium", reason, false}, page);
            } else {
                auto& held = proposal_.items[index].content;
                held.insert(held.end(), content.begin(), content.end());
            }
        }
        addLinks(id, std::move(pieces), page);
        lastAdded_ = index;
    }

    struct Line {
        std::vector<std::string> ids;
        std::string text;
    };

    // The runs of each line of a block that can be tagged apart, or the block itself.
    std::vector<Line> linesOf(const PDFContentItem& item) const {
        if (groupOf_.contains(item.id)) {
            return {{{item.id}, item.text}};
        }
        std::vector<Line> lines;
        for (const auto& runs : Geometry::lines(item)) {
            lines.emplace_back();
            for (const auto* run : runs) {
                lines.back().ids.push_back(run->id);
                lines.back().text += (lines.back().text.empty() ? "" : " ") + run->text;
            }
        }
        return lines;
    }

    // A P for each paragraph of the content (ParagraphBreaks).
    void addParagraph(const std::string& root, std::vector<std::string> content,
                      std::int64_t page) {
        for (auto& paragraph : paragraphsOf(std::move(content))) {
            add("P", root, std::move(paragraph), Note{"medium", "A block of body text.", false},
                page);
        }
    }

    // The paragraphs of some text, each its runs; the content as it is when nothing parts it or
    // it cannot be tagged apart.
    std::vector<std::vector<std::string>> paragraphsOf(std::vector<std::string> content) const {
        std::vector<const PDFContentItem*> runs;
        for (const auto& id : content) {
            const auto text = textOf_.find(id);
            if (text == textOf_.end() || groupOf_.contains(id)) {
                return {std::move(content)};
            }
            if (text->second->children && !text->second->children->empty()) {
                for (const auto& run : *text->second->children) {
                    runs.push_back(&run);
                }
            } else {
                runs.push_back(text->second);
            }
        }
        const auto parts = ParagraphBreaks::split(runs, fixedPitch_);
        if (parts.size() < 2) {
            return {std::move(content)};
        }
        std::vector<std::vector<std::string>> paragraphs;
        for (const auto& part : parts) {
            paragraphs.emplace_back();
            for (const auto* run : part) {
                paragraphs.back().push_back(run->id);
            }
        }
        return paragraphs;
    }

    // A heading of style rank `tier`; its level is settled once all headings are known.
    // A chapter's label ("Chapter 1") set as a heading right before its title joins the title's
    // heading, so that each chapter is one heading at one level.
    void addHeading(int tier, const std::string& root, std::vector<std::string> content,
                    const std::string& reason, std::int64_t page, const std::string& text) {
        if (!headings_.empty() && headings_.back().first == lastAdded_ &&
            HeadingLevels::chapterLabel(lastHeading_.text) && lastHeading_.page == page) {
            auto& style = headings_.back().second;
            style.styleRank = std::min(style.styleRank, tier);
            style.numberingDepth = std::max(style.numberingDepth, 1);
            if (style.number.empty()) {
                style.number = HeadingLevels::sectionNumber(lastHeading_.text + " " + text);
            }
            lastHeading_.text = text;
            appendTo(lastAdded_, std::move(content), "The title of the chapter.", page);
            return;
        }
        add("H" + std::to_string(tier), root, std::move(content), Note{"medium", reason, false},
            page);
        headings_.push_back(
            {lastAdded_, HeadingLevels::Heading{tier, HeadingLevels::numberingDepth(text),
                                                HeadingLevels::sectionNumber(text)}});
        lastHeading_ = {text, page};
    }

    // The item is drawn on the line of the text placed last, right after it and in its size,
    // and that text is a heading or its section number alone: a producer that draws a title in
    // several blocks (at each change of face, or its number apart from its words) draws one
    // heading, whose text goes on there.
    bool continuesHeadingLine(const PDFContentItem& item) const {
        const auto* before = lastText_.item;
        if (before == nullptr || before->page != item.page || !before->bounds || !item.bounds ||
            Geometry::lineCount(*before) != 1 || Geometry::lineCount(item) != 1) {
            return false;
        }
        const auto& element = proposal_.items[lastText_.element];
        const bool heading = !headings_.empty() && headings_.back().first == lastText_.element;
        const bool number = element.role == "P" && !proposal_.notes.at(element.id).flagged &&
                            HeadingStyles::numberAlone(before->text);
        if (!heading && !number) {
            return false;
        }
        const auto size = Geometry::textSize(item);
        const auto sizeBefore = Geometry::textSize(*before);
        const auto [from, to] = inkedSpan(*before);
        const auto [next, end] = inkedSpan(item);
        return std::abs(Geometry::middle(item) - Geometry::middle(*before)) <
                   std::min(Geometry::height(item), Geometry::height(*before)) / 2 &&
               std::max(size, sizeBefore) < sameSize * std::min(size, sizeBefore) &&
               next > to - size / 2 && next - to < lineGap * size && end > to;
    }

    // The text of `content` goes on in the heading placed last, or turns the section number
    // placed last into a heading that holds it.
    void joinHeadingLine(int tier, std::vector<std::string> content, std::int64_t page,
                         const std::string& text) {
        const auto index = lastText_.element;
        if (headings_.empty() || headings_.back().first != index) {
            auto& element = proposal_.items[index];
            element.role = "H" + std::to_string(tier);
            proposal_.notes.at(element.id).reason = "A section number and its title, drawn apart "
                                                    "on one line in a heading's style.";
            const auto heading = lastText_.item->text + " " + text;
            headings_.push_back(
                {index, HeadingLevels::Heading{tier, HeadingLevels::numberingDepth(heading),
                                               HeadingLevels::sectionNumber(heading)}});
            lastHeading_ = {heading, page};
        } else {
            auto& style = headings_.back().second;
            style.styleRank = std::min(style.styleRank, tier);
            lastHeading_.text += " " + text;
        }
        appendTo(index, std::move(content), "The rest of the heading, drawn on its line.", page);
    }

    // Where the text of a block of one line begins and ends across the line, white space left out.
    static std::pair<double, double> inkedSpan(const PDFContentItem& item) {
        double from = (*item.bounds)[2];
        double to = (*item.bounds)[0];
        for (const auto& run : item.children.value_or(std::vector<PDFContentItem>{})) {
            if (!Text::trim(run.text).empty() && run.bounds && run.bounds->size() == 4) {
                from = std::min(from, (*run.bounds)[0]);
                to = std::max(to, (*run.bounds)[2]);
            }
        }
        return from <= to ? std::pair{from, to} : std::pair{(*item.bounds)[0], (*item.bounds)[2]};
    }

    void levelHeadings() {
        std::vector<HeadingLevels::Heading> styles;
        styles.reserve(headings_.size());
        for (const auto& [index, style] : headings_) {
            styles.push_back(style);
        }
        const auto levels = HeadingLevels::of(styles);
        for (std::size_t i = 0; i < headings_.size(); ++i) {
            proposal_.items[headings_[i].first].role = "H" + std::to_string(levels[i]);
        }
    }

    // Every element gets a note: a person accepts only what shows its reason. Text under a link
    // goes into a Link element inside it, in its place (LinkPlacement).
    std::string add(const std::string& role, std::optional<std::string> parent,
                    std::vector<std::string> content, Note note,
                    std::optional<std::int64_t> page = std::nullopt) {
        auto pieces = linkPieces(role, content);
        auto item =
            StructureItem::make(Uuid::random().text(), role, std::move(parent), std::move(content));
        proposal_.notes[item.id] =
            TaggingNote{std::move(note.confidence), std::move(note.reason), note.flagged, page};
        proposal_.items.push_back(std::move(item));
        const auto index = proposal_.items.size() - 1;
        const auto id = proposal_.items.back().id;
        addLinks(id, std::move(pieces), page);
        lastAdded_ = index;
        return id;
    }

    // The Link and Span children of element `id` that hold the pieces of its content from its
    // first link on.
    void addLinks(const std::string& id, std::vector<LinkPlacement::Piece> pieces,
                  std::optional<std::int64_t> page) {
        for (auto& piece : pieces) {
            if (!piece.links.empty()) {
                piece.content.insert(piece.content.end(), piece.links.begin(), piece.links.end());
                add("Link", id, std::move(piece.content),
                    Note{"high", "A link with the text it covers.", false}, page);
            } else {
                add("Span", id, std::move(piece.content),
                    Note{"medium", "Text that follows a link in the same element.", false}, page);
            }
        }
    }

    // The pieces of `content` from its first link on, which become the element's Link and Span
    // children; `content` keeps the text before them.
    std::vector<LinkPlacement::Piece> linkPieces(const std::string& role,
                                                 std::vector<std::string>& content) {
        if (content.empty() || role == "Artifact" || role == "Link" || role == "Span" ||
            role == "Figure") {
            return {};
        }
        auto pieces = links_.cut(content);
        if (pieces.size() == 1 && pieces.front().links.empty()) {
            return {};
        }
        content.clear();
        if (pieces.front().links.empty()) {
            content = std::move(pieces.front().content);
            pieces.erase(pieces.begin());
        }
        return pieces;
    }

    // The form fields whose label is `item` follow it, out of any list.
    void placeFieldsAfter(const PDFContentItem& item, const std::string& root, OpenList& list) {
        for (const auto* field : fields_.after(item.id)) {
            list.reset();
            add("Form", root, {field->id}, Note{"high", "A form field, after its label.", false},
                field->page);
        }
    }

    static std::set<std::string>
    heldTogether(const std::vector<std::vector<std::string>>& inseparable) {
        std::set<std::string> ids;
        for (const auto& group : inseparable) {
            ids.insert(group.begin(), group.end());
        }
        return ids;
    }

    TaggingSummary& summary() { return proposal_.summary; }

    // The first page is a title page when the document goes on for several pages and that page
    // holds little text: its larger lines are the title, the release and the date, not the
    // headings of its sections.
    void findTitlePage() {
        std::set<std::int64_t> pages;
        for (const auto& item : items_) {
            pages.insert(item.page);
        }
        if (pages.size() < titlePageAfter) {
            return;
        }
        const auto first = *pages.begin();
        std::size_t text = 0;
        for (const auto& item : items_) {
            text += item.page == first && item.kind == "text" ? item.text.size() : 0;
        }
        if (text <= titlePageText) {
            titlePage_ = first;
        }
    }

    bool titleLine(const PDFContentItem& item) const {
        return titlePage_ == item.page && item.kind == "text";
    }

    // Items that cannot be marked apart share one element: it is decoration only when all of
    // them are.
    void keepGroupsTogether(const std::vector<std::vector<std::string>>& inseparable) {
        for (const auto& group : inseparable) {
            if (!std::ranges::all_of(group,
                                     [&](const auto& id) { return furniture_.contains(id); })) {
                for (const auto& id : group) {
                    furniture_.erase(id);
                }
            }
        }
        for (const auto& item : items_) {
            if (const auto group = groupOf_.find(item.id);
                group != groupOf_.end() && !blank(item)) {
                withText_.insert(group->second);
            }
        }
    }

    // The letters strewn over a page as a picture (ScatteredGlyphs), each page's in one Figure,
    // but for those that go with other content: held together with it, a drawn bullet or the
    // label of a drawn picture.
    void findScatteredGlyphs() {
        scattered_ = ScatteredGlyphs::find(items_);
        for (auto& [page, ids] : scattered_) {
            std::erase_if(ids, [&](const std::string& id) {
                return whole_.contains(id) || lists_.labels(id) ||
                       drawings_.figureOf(id) != nullptr;
            });
            scatteredIds_.insert(ids.begin(), ids.end());
        }
        std::erase_if(scattered_, [](const auto& page) { return page.second.empty(); });
    }

    // Short one-line blocks that share their height with two or more others on their page are
    // rows of cells; any one-line block with other text at its height stands side by side.
    void findRows() {
        std::map<std::pair<std::int64_t, long long>, std::vector<const PDFContentItem*>> rows;
        for (const auto& item : items_) {
            if (item.kind == "text" && !blank(item) && Geometry::lineCount(item) == 1) {
                rows[{item.page, std::llround(Geometry::middle(item) / sameHeight)}].push_back(
                    &item);
            }
        }
        for (const auto& [place, line] : rows) {
            const auto cells = std::count_if(line.begin(), line.end(), [](const auto* item) {
                return item->text.size() < shortCell;
            });
            for (const auto* item : line) {
                if (line.size() > 1) {
                    sideBySide_.insert(item->id);
                }
                if (cells >= 3 && item->text.size() < shortCell) {
                    rows_.insert(item->id);
                }
            }
        }
    }

    void finishSummary() {
        for (const auto& element : proposal_.items) {
            summary().roles[element.role] += 1;
            summary().elements += 1;
            summary().contentItems += static_cast<std::int64_t>(element.content.size());
            if (const auto note = proposal_.notes.find(element.id); note != proposal_.notes.end()) {
                summary().confidence[note->second.confidence] += 1;
                summary().flagged += note->second.flagged ? 1 : 0;
            }
        }
        if (figures_) {
            proposal_.warnings.push_back("Describe each figure, or mark it as an artifact.");
        }
        if (!tablesPlaced_.empty()) {
            proposal_.warnings.push_back("Check each proposed table's rows, columns and headers.");
        }
        if (rowsFlagged_) {
            proposal_.warnings.push_back(
                "Some text stands in rows like a table. Check it and tag any table by hand.");
        }
        if (!furniture_.empty()) {
            proposal_.warnings.push_back(
                "Running headers, footers and page numbers are proposed as artifacts.");
        }
    }

    const std::vector<PDFContentItem>& items_;
    const std::set<std::string>& bold_;
    const std::set<std::string>& fixedPitch_; // text set in the fixed-pitch face of listings
    LinkPlacement links_;
    FieldLabels fields_;
    DrawingFigures drawings_;
    std::set<std::string> whole_; // items held together with others that cannot be marked apart
    ListItems lists_;
    HeadingStyles headingStyles_;
    std::set<std::string> marksPlaced_; // the bullets placed in the Lbl of their item
    TaggingProposal proposal_;
    // The index of the element the last add() made: the one that holds its content, not the Link
    // and Span children made after it for the links over that content.
    std::size_t lastAdded_ = 0;
    std::map<std::string, std::string> furniture_;
    std::set<std::string> rows_;
    TableLayout tables_;
    std::set<const TableLayout::Table*> tablesPlaced_;
    std::set<std::int64_t> contentsPages_; // the contents pages
    // The TOC being filled and the index of its last entry, while its pages go on.
    struct OpenContents {
        std::optional<std::string> toc;
        std::optional<std::size_t> lastEntry;
        void reset() { *this = {}; }
    } contents_;
    std::set<std::string> sideBySide_; // one-line text items with other text on their line
    // The letters strewn over a page as a picture, by page until their Figure is added, and all
    // of their ids.
    std::map<std::int64_t, std::vector<std::string>> scattered_;
    std::set<std::string> scatteredIds_;
    std::optional<std::int64_t> titlePage_;
    std::vector<std::pair<std::size_t, HeadingLevels::Heading>> headings_; // by element index
    struct {
        const PDFContentItem* item = nullptr;
        std::size_t element = 0;
    } lastText_; // the text item placed last and the element that took its end
    struct {
        std::string text;
        std::int64_t page = 0;
    } lastHeading_;                                       // of the last heading added
    std::map<std::string, std::size_t> groupOf_;          // inseparable item id: its group
    std::map<std::string, const PDFContentItem*> textOf_; // text blocks and their runs, by id
    std::map<std::size_t, std::size_t> holderOf_;         // group: the element index holding it
    std::set<std::size_t> withText_; // groups with an item of more than white space
    std::map<std::size_t, std::vector<const PDFContentItem*>> waiting_; // white space of a group
    bool figures_ = false;
    bool rowsFlagged_ = false; // rows that may belong to a table
};

} // namespace

TaggingProposal TagProposer::propose(const PDFInspection& inspection,
                                     const std::set<std::string>& boldText,
                                     const std::set<std::string>& fixedPitchText,
                                     const std::map<std::string, std::string>& linkTargets,
                                     const std::vector<std::vector<std::string>>& inseparable) {
    if (!inspection.content) {
        const auto reason = inspection.authoringReason.value_or("");
        throw LocalError(reason.empty() ? "The page content of this PDF could not be listed."
                                        : reason);
    }
    const std::vector<GraphicFact> noGraphics;
    auto proposal = Planner(*inspection.content, boldText, fixedPitchText, linkTargets, inseparable,
                            inspection.graphics ? *inspection.graphics : noGraphics)
                        .plan();
    if (proposal.items.size() > StructurePlan::maximumElements) {
        throw LocalError("Tags cannot be proposed for this document: it would need more than "
                         "100,000 tags, more than one structure plan holds.");
    }
    proposal.sourceSHA256 = inspection.sha256;
    return proposal;
}

} // namespace pelorin::engine
