#include "engine/ops/TagProposer.h"

#include "core/base/LocalError.h"
#include "core/base/Text.h"
#include "core/base/Uuid.h"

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

class Planner {
public:
    Planner(const std::vector<PDFContentItem>& items, const std::set<std::string>& bold)
        : items_(items), bold_(bold) {
        measureBody();
        findFurniture();
        findRows();
    }

    TaggingProposal plan() {
        const auto root = add("Document", std::nullopt, {}, std::nullopt);
        std::optional<std::string> list;
        for (const auto& item : items_) {
            const bool listed =
                item.kind == "text" && !furniture_.contains(item.id) && startsList(item.text);
            if (!listed) {
                list.reset();
            }
            place(item, root, list);
        }
        finishSummary();
        return std::move(proposal_);
    }

private:
    void place(const PDFContentItem& item, const std::string& root,
               std::optional<std::string>& list) {
        if (item.kind == "link") {
            add("Link", root, {item.id}, Note{"high", "A link on the page.", false}, item.page);
        } else if (item.kind == "form") {
            add("Form", root, {item.id}, Note{"high", "A form field.", false}, item.page);
        } else if (item.kind == "image") {
            add("Figure", root, {item.id},
                Note{"low",
                     "An image: describe it, or mark it as an artifact if it only decorates.",
                     true},
                item.page);
            figures_ = true;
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
            const auto entry = add("LI", *list, {}, std::nullopt);
            add("LBody", entry, {item.id},
                Note{"medium", "Starts with a bullet or a number.", false}, item.page);
        } else if (const auto level = headingLevel(item)) {
            add("H" + std::to_string(*level), root, {item.id},
                Note{"medium",
                     bold_.contains(item.id) ? "Set larger than the body text, and in bold."
                                             : "Set larger than the body text.",
                     false},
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
        add("H" + std::to_string(boldLevel()), root, std::move(content),
            Note{"medium", "A short line set in bold, apart from the body text.", false}, page);
    }

    static std::vector<std::string> idsOf(std::vector<PDFContentItem>::const_iterator begin,
                                          std::vector<PDFContentItem>::const_iterator end) {
        std::vector<std::string> ids;
        std::transform(begin, end, std::back_inserter(ids),
                       [](const PDFContentItem& run) { return run.id; });
        return ids;
    }

    std::string add(const std::string& role, std::optional<std::string> parent,
                    std::vector<std::string> content, std::optional<Note> note,
                    std::optional<std::int64_t> page = std::nullopt) {
        auto item =
            StructureItem::make(Uuid::random().text(), role, std::move(parent), std::move(content));
        summary().roles[role] += 1;
        summary().elements += 1;
        if (note) {
            summary().confidence[note->confidence] += 1;
            summary().flagged += note->flagged ? 1 : 0;
            proposal_.notes[item.id] =
                TaggingNote{note->confidence, note->reason, note->flagged, page};
        }
        proposal_.items.push_back(std::move(item));
        return proposal_.items.back().id;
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

    std::optional<int> headingLevel(const PDFContentItem& item) const {
        if (body_ <= 0 || lineCount(item) > 2 || item.text.size() > headingLength ||
            lineHeight(item) < headingRatio * body_) {
            return std::nullopt;
        }
        const auto size = std::round(lineHeight(item) * 2) / 2;
        const auto tier = std::find(headingSizes_.begin(), headingSizes_.end(), size);
        return std::min<int>(static_cast<int>(tier - headingSizes_.begin()) + 1, 3);
    }

    // Headings set in bold at no larger size rank below those set larger.
    int boldLevel() const { return std::min<int>(static_cast<int>(headingSizes_.size()) + 1, 3); }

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
            bold_.contains(item.id)) {
            return std::nullopt;
        }
        const auto& runs = *item.children;
        const auto row = middle(runs.front());
        std::size_t lead = 0;
        std::size_t length = 0;
        while (lead < runs.size() && std::abs(middle(runs[lead]) - row) < height(runs[lead]) / 2) {
            if (!bold_.contains(runs[lead].id)) {
                return std::nullopt;
            }
            length += runs[lead].text.size() + 1;
            ++lead;
        }
        if (lead == runs.size() || length > boldHeadingLength) {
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
            summary().contentItems += static_cast<std::int64_t>(element.content.size());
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
    TaggingProposal proposal_;
    double body_ = 0;
    bool boldStandsOut_ = false; // most of the text is not bold
    std::vector<double> headingSizes_;
    std::map<std::string, std::string> furniture_;
    std::set<std::string> rows_;
    bool figures_ = false;
    bool tables_ = false;
};

} // namespace

TaggingProposal TagProposer::propose(const PDFInspection& inspection,
                                     const std::set<std::string>& boldText) {
    if (!inspection.content) {
        const auto reason = inspection.authoringReason.value_or("");
        throw LocalError(reason.empty() ? "The page content of this PDF could not be listed."
                                        : reason);
    }
    auto proposal = Planner(*inspection.content, boldText).plan();
    proposal.sourceSHA256 = inspection.sha256;
    return proposal;
}

} // namespace pelorin::engine
