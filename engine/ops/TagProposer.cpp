#include "engine/ops/TagProposer.h"

#include "core/base/LocalError.h"
#include "core/base/Text.h"
#include "core/base/Uuid.h"
#include "engine/ops/DrawingFigures.h"
#include "engine/ops/FieldLabels.h"
#include "engine/ops/LinkPlacement.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>
#include <map>
#include <set>

namespace pelorin::engine {

namespace {

constexpr double headingRatio = 1.15;      // line height over the body text's that makes a heading
constexpr std::size_t headingLength = 200; // bytes of text a heading may have at most
constexpr double sameHeight = 2;           // points between the places of a repeated header
constexpr std::size_t boldHeadingLength = 100; // bytes of a heading set only in bold
constexpr int deepestHeading = 6;              // H6

struct Note {
    std::string confidence;
    std::string reason;
    bool flagged = false;
};

double height(const PDFContentItem& item) {
    const auto& b = item.bounds;
    return b && b->size() == 4 ? (*b)[3] - (*b)[1] : 0;
}

double middle(const PDFContentItem& item) {
    const auto& b = item.bounds;
    return b && b->size() == 4 ? ((*b)[1] + (*b)[3]) / 2 : 0;
}

// The lines of a text block: its runs at distinct heights.
std::size_t lineCount(const PDFContentItem& item) {
    std::vector<double> rows;
    for (const auto& run : item.children.value_or(std::vector<PDFContentItem>{})) {
        const auto y = middle(run);
        if (std::none_of(rows.begin(), rows.end(),
                         [&](double row) { return std::abs(row - y) < height(run) / 2; })) {
            rows.push_back(y);
        }
    }
    return std::max<std::size_t>(rows.size(), 1);
}

double lineHeight(const PDFContentItem& item) {
    return height(item) / static_cast<double>(lineCount(item));
}

// The text with its digits made one mark, so that "Page 3" and "Page 4" repeat.
std::string shape(const std::string& text) {
    std::string shaped;
    for (const char c : Text::trim(text)) {
        if (std::isdigit(static_cast<unsigned char>(c)) == 0) {
            shaped += c;
        } else if (shaped.empty() || shaped.back() != '#') {
            shaped += '#';
        }
    }
    return shaped;
}

bool pageNumberOnly(const std::string& text) {
    const auto shaped = Text::lowercased(shape(text));
    return shaped == "#" || shaped == "page #" || shaped == "# of #" || shaped == "page # of #" ||
           shaped == "- # -";
}

bool startsList(const std::string& text) {
    const auto trimmed = Text::trim(text);
    for (const std::string_view bullet : {"\u2022", "\u25E6", "\u2023", "\u2013", "-", "*"}) {
        if (trimmed.starts_with(std::string(bullet) + " ")) {
            return true;
        }
    }
    std::size_t i = 0;
    while (i < trimmed.size() && i < 3 && std::isdigit(static_cast<unsigned char>(trimmed[i]))) {
        ++i;
    }
    if (i == 0 && trimmed.size() > 1 && std::islower(static_cast<unsigned char>(trimmed[0]))) {
        i = 1;
    }
    return i > 0 && i + 1 < trimmed.size() && (trimmed[i] == '.' || trimmed[i] == ')') &&
           trimmed[i + 1] == ' ';
}

// Text of nothing but white space: there is nothing to read.
bool blank(const PDFContentItem& item) {
    return item.kind == "text" && Text::trim(item.text).empty();
}

class Planner {
public:
    Planner(const std::vector<PDFContentItem>& items, const std::set<std::string>& bold,
            const std::vector<std::vector<std::string>>& inseparable)
        : items_(items), bold_(bold), links_(items, heldTogether(inseparable)), fields_(items),
          drawings_(items, heldTogether(inseparable)) {
        for (std::size_t group = 0; group < inseparable.size(); ++group) {
            for (const auto& id : inseparable[group]) {
                groupOf_[id] = group;
            }
        }
        measureBody();
        findFurniture();
        keepGroupsTogether(inseparable);
        findRows();
    }

    TaggingProposal plan() {
        const auto root =
            add("Document", std::nullopt, {},
                Note{"high", "Holds the whole document, as every tagged PDF needs.", false});
        std::optional<std::string> list;
        for (const auto& item : items_) {
            if (joinsGroup(item)) {
                placeFieldsAfter(item, root, list);
                continue;
            }
            const auto group = groupOf_.find(item.id);
            const bool listed =
                item.kind == "text" && !furniture_.contains(item.id) && startsList(item.text);
            if (!listed) {
                list.reset();
            }
            place(item, root, list);
            if (group != groupOf_.end()) {
                // The element just added holds the item: the group's other items join it.
                holderOf_[group->second] = proposal_.items.size() - 1;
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

    void place(const PDFContentItem& item, const std::string& root,
               std::optional<std::string>& list) {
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
        } else if (startsList(item.text)) {
            if (!list) {
                list = add("L", root, {},
                           Note{"medium",
                                "Items that start with a bullet or a "
                                "number.",
                                false},
                           item.page);
            }
            const auto entry = add(
                "LI", *list, {},
                Note{"medium", "One item of the list: its bullet or number and its text.", false},
                item.page);
            add("LBody", entry, {item.id},
                Note{"medium", "Starts with a bullet or a number.", false}, item.page);
        } else if (const auto tier = headingTier(item)) {
            addHeading(*tier, root, {item.id},
                       bold_.contains(item.id) ? "Set larger than the body text, and in bold."
                                               : "Set larger than the body text.",
                       item.page);
        } else if (rows_.contains(item.id)) {
            add("P", root, {item.id},
                Note{"low",
                     "Stands in a row of short cells: it may belong to a table, which a "
                     "person should tag.",
                     true},
                item.page);
            tables_ = true;
        } else if (boldHeading(item)) {
            addBoldHeading(root, {item.id}, item.page);
        } else if (const auto lead = boldLead(item)) {
            // A bold first line drawn in one block with the paragraph it introduces.
            const auto& runs = *item.children;
            addBoldHeading(root, idsOf(runs.begin(), runs.begin() + *lead), item.page);
            addParagraph(root, idsOf(runs.begin() + *lead, runs.end()), item.page);
        } else {
            addParagraph(root, {item.id}, item.page);
        }
    }

    void addParagraph(const std::string& root, std::vector<std::string> content,
                      std::int64_t page) {
        add("P", root, std::move(content), Note{"medium", "A block of body text.", false}, page);
    }

    void addBoldHeading(const std::string& root, std::vector<std::string> content,
                        std::int64_t page) {
        addHeading(boldTier(), root, std::move(content),
                   "A short line set in bold, apart from the body text.", page);
    }

    // A heading of size tier `tier`; its level is settled once all headings are known.
    void addHeading(int tier, const std::string& root, std::vector<std::string> content,
                    const std::string& reason, std::int64_t page) {
        headings_.emplace_back(proposal_.items.size(), tier);
        add("H" + std::to_string(tier), root, std::move(content), Note{"medium", reason, false},
            page);
    }

    // The headings' levels in reading order: the tiers in use numbered 1, 2, ... from the
    // largest, then no heading more than one level below the one before it, so that they start
    // at H1 and never skip a level.
    void levelHeadings() {
        std::set<int> tiers;
        for (const auto& [index, tier] : headings_) {
            tiers.insert(tier);
        }
        int previous = 0;
        for (const auto& [index, tier] : headings_) {
            const auto rank = static_cast<int>(std::distance(tiers.begin(), tiers.find(tier))) + 1;
            const int level = std::min({rank, previous + 1, deepestHeading});
            proposal_.items[index].role = "H" + std::to_string(level);
            previous = level;
        }
    }

    static std::vector<std::string> idsOf(std::vector<PDFContentItem>::const_iterator begin,
                                          std::vector<PDFContentItem>::const_iterator end) {
        std::vector<std::string> ids;
        std::transform(begin, end, std::back_inserter(ids),
                       [](const PDFContentItem& run) { return run.id; });
        return ids;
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
        const auto id = proposal_.items.back().id;
        for (auto& piece : pieces) {
            if (piece.link) {
                piece.content.push_back(*piece.link);
                add("Link", id, std::move(piece.content),
                    Note{"high", "A link with the text it covers.", false}, page);
            } else {
                add("Span", id, std::move(piece.content),
                    Note{"medium", "Text that follows a link in the same element.", false}, page);
            }
        }
        return id;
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
        if (pieces.size() == 1 && !pieces.front().link) {
            return {};
        }
        content.clear();
        if (!pieces.front().link) {
            content = std::move(pieces.front().content);
            pieces.erase(pieces.begin());
        }
        return pieces;
    }

    // The form fields whose label is `item` follow it, out of any list.
    void placeFieldsAfter(const PDFContentItem& item, const std::string& root,
                          std::optional<std::string>& list) {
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

    void measureBody() {
        // The line height most of the text is set in: the weighted median of the blocks.
        std::vector<std::pair<double, std::size_t>> heights;
        std::size_t total = 0;
        std::size_t bold = 0;
        for (const auto& item : items_) {
            if (item.kind == "text") {
                heights.emplace_back(lineHeight(item), item.text.size());
                total += item.text.size();
                bold += bold_.contains(item.id) ? item.text.size() : 0;
            }
        }
        boldStandsOut_ = 2 * bold < total;
        std::sort(heights.begin(), heights.end());
        std::size_t seen = 0;
        for (const auto& [size, weight] : heights) {
            seen += weight;
            if (2 * seen >= total) {
                body_ = size;
                break;
            }
        }
        std::set<double, std::greater<>> larger;
        for (const auto& [size, weight] : heights) {
            if (body_ > 0 && size >= headingRatio * body_) {
                larger.insert(std::round(size * 2) / 2);
            }
        }
        headingSizes_.assign(larger.begin(), larger.end());
    }

    // The rank of a heading's size among the sizes set larger than the body text: 1 for the
    // largest.
    std::optional<int> headingTier(const PDFContentItem& item) const {
        if (body_ <= 0 || lineCount(item) > 2 || item.text.size() > headingLength ||
            lineHeight(item) < headingRatio * body_) {
            return std::nullopt;
        }
        const auto size = std::round(lineHeight(item) * 2) / 2;
        const auto tier = std::find(headingSizes_.begin(), headingSizes_.end(), size);
        return static_cast<int>(tier - headingSizes_.begin()) + 1;
    }

    // Headings set in bold at no larger size rank below those set larger.
    int boldTier() const { return static_cast<int>(headingSizes_.size()) + 1; }

    // One short line wholly in bold, not larger than the body text (larger is a heading by size),
    // where most of the text is not bold.
    bool boldHeading(const PDFContentItem& item) const {
        return boldStandsOut_ && bold_.contains(item.id) && lineCount(item) == 1 &&
               item.text.size() <= boldHeadingLength;
    }

    // The number of runs of a block's first line when that line, short and wholly in bold, stands
    // above lines that are not all bold; none otherwise.
    std::optional<std::size_t> boldLead(const PDFContentItem& item) const {
        if (!boldStandsOut_ || !item.children || item.children->size() < 2 ||
            bold_.contains(item.id) || groupOf_.contains(item.id)) {
            return std::nullopt;
        }
        const auto& runs = *item.children;
        const auto row = middle(runs.front());
        std::size_t lead = 0;
        std::size_t length = 0;
        bool visible = false;
        while (lead < runs.size() && std::abs(middle(runs[lead]) - row) < height(runs[lead]) / 2) {
            if (!bold_.contains(runs[lead].id)) {
                return std::nullopt;
            }
            length += runs[lead].text.size() + 1;
            visible = visible || !blank(runs[lead]);
            ++lead;
        }
        if (lead == runs.size() || length > boldHeadingLength || !visible) {
            return std::nullopt;
        }
        return lead;
    }

    // Of the topmost and lowest text of each page: page numbers, and running headers and footers
    // (the same text at the same height on more than one page).
    void findFurniture() {
        std::map<std::pair<std::string, long long>, std::set<std::int64_t>> places;
        std::map<std::int64_t, std::pair<const PDFContentItem*, const PDFContentItem*>> ends;
        for (const auto& item : items_) {
            if (item.kind != "text") {
                continue;
            }
            places[{shape(item.text), std::llround(middle(item) / sameHeight)}].insert(item.page);
            auto& [top, bottom] = ends[item.page];
            top = top == nullptr || middle(item) > middle(*top) ? &item : top;
            bottom = bottom == nullptr || middle(item) < middle(*bottom) ? &item : bottom;
        }
        for (const auto& [page, top] : ends) {
            for (const auto* item : {top.first, top.second}) {
                const auto found =
                    places.find({shape(item->text), std::llround(middle(*item) / sameHeight)});
                if (pageNumberOnly(item->text)) {
                    furniture_[item->id] = "A page number.";
                } else if (found->second.size() > 1 && lineCount(*item) == 1) {
                    furniture_[item->id] = "Repeats at the top or foot of " +
                                           std::to_string(found->second.size()) +
                                           " pages, like a running header or footer.";
                }
            }
        }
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

    // Short one-line blocks that share their height with two or more others on their page.
    void findRows() {
        std::map<std::pair<std::int64_t, long long>, std::vector<const PDFContentItem*>> rows;
        for (const auto& item : items_) {
            if (item.kind == "text" && lineCount(item) == 1 && item.text.size() < 40) {
                rows[{item.page, std::llround(middle(item) / sameHeight)}].push_back(&item);
            }
        }
        for (const auto& [place, cells] : rows) {
            if (cells.size() >= 3) {
                for (const auto* cell : cells) {
                    rows_.insert(cell->id);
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
        if (tables_) {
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
    LinkPlacement links_;
    FieldLabels fields_;
    DrawingFigures drawings_;
    TaggingProposal proposal_;
    double body_ = 0;
    bool boldStandsOut_ = false; // most of the text is not bold
    std::vector<double> headingSizes_;
    std::map<std::string, std::string> furniture_;
    std::set<std::string> rows_;
    std::vector<std::pair<std::size_t, int>> headings_; // element index and size tier
    std::map<std::string, std::size_t> groupOf_;        // inseparable item id: its group
    std::map<std::size_t, std::size_t> holderOf_;       // group: the element index holding it
    std::set<std::size_t> withText_; // groups with an item of more than white space
    std::map<std::size_t, std::vector<const PDFContentItem*>> waiting_; // white space of a group
    bool figures_ = false;
    bool tables_ = false;
};

} // namespace

TaggingProposal TagProposer::propose(const PDFInspection& inspection,
                                     const std::set<std::string>& boldText,
                                     const std::vector<std::vector<std::string>>& inseparable) {
    if (!inspection.content) {
        const auto reason = inspection.authoringReason.value_or("");
        throw LocalError(reason.empty() ? "The page content of this PDF could not be listed."
                                        : reason);
    }
    auto proposal = Planner(*inspection.content, boldText, inseparable).plan();
    proposal.sourceSHA256 = inspection.sha256;
    return proposal;
}

} // namespace pelorin::engine
