#include "engine/ops/HeadingStyles.h"

#include "core/base/Text.h"
#include "engine/ops/BlockGeometry.h"
#include "engine/ops/HeadingLevels.h"
#include "engine/ops/PageNumberText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <functional>
#include <string_view>

namespace pelorin::engine {

namespace {

using Geometry = BlockGeometry;

constexpr double headingRatio = 1.15;      // text size over the body text's that makes a heading
constexpr std::size_t headingLength = 200; // bytes of text a heading may have at most
constexpr std::size_t boldHeadingLength = 100; // bytes of a heading set only in bold
constexpr std::size_t headingLines = 3;        // lines a heading may have at most
constexpr std::size_t headingShare = 4;  // a heading size holds less than a quarter of the text
constexpr double sameSize = 1.1;         // line sizes within one style
constexpr double termIndent = 1.5;       // body sizes a definition's text is set in from its term
constexpr double cellHeight = 4;         // body sizes a cell beside another is high at most
constexpr double cellGap = 1.5;          // body sizes between the cells of a row on one line
constexpr std::ptrdiff_t labelWords = 3; // words of a label ending in a colon at most
constexpr std::size_t numberedTitleLength = 100; // bytes of a heading told by its number at most
constexpr double spaceWidth = 0.15;              // ems between two runs that a space parts at least
const std::string boldReason = "A short line set in bold, apart from the body text.";

double left(const PDFContentItem& item) {
    return item.bounds && item.bounds->size() == 4 ? (*item.bounds)[0] : 0;
}

double right(const PDFContentItem& item) {
    return item.bounds && item.bounds->size() == 4 ? (*item.bounds)[2] : 0;
}

// A space parts `run` from the run before it on `line`: one is drawn between them, or they lie
// a space apart. Letters drawn one run each, as a spaced-out label ("N o t e") is, read as a word.
bool wordGap(const std::vector<const PDFContentItem*>& line, const PDFContentItem* run) {
    const auto at = std::ranges::find(line, run);
    if (at == line.begin() || at == line.end()) {
        return false;
    }
    const auto& before = **(at - 1);
    return before.text.ends_with(' ') || run->text.starts_with(' ') ||
           left(*run) - right(before) > spaceWidth * BlockGeometry::size(*run);
}

double median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

double rounded(double size) {
    return std::round(size * 2) / 2;
}

std::string lowercased(std::string_view text) {
    std::string lower(text);
    std::ranges::transform(lower, lower.begin(),
                           [](char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// "Figure 4.1. Boot screen", "Table F.17 Options", "Example 3": the caption of a figure, table
// or example, which names it rather than a section.
bool caption(std::string_view text) {
    static constexpr std::string_view names[] = {"figure",  "fig.",    "table",    "example",
                                                 "listing", "exhibit", "equation", "chart"};
    const auto space = text.find(' ');
    if (space == std::string_view::npos || space + 1 >= text.size()) {
        return false;
    }
    const auto word = lowercased(text.substr(0, space));
    if (std::ranges::find(names, word) == std::end(names)) {
        return false;
    }
    const auto rest = text.substr(space + 1);
    const auto isDigit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    return isDigit(rest[0]) ||
           (rest.size() > 1 && std::isupper(static_cast<unsigned char>(rest[0])) &&
            (rest[1] == '.' || rest[1] == '-' || isDigit(rest[1])));
}

constexpr std::string_view admonitions[] = {"note",      "notes", "warning",   "caution", "tip",
                                            "important", "hint",  "attention", "danger"};

// "Note", "Warning", "Parameters:", "Return value:": a label that opens what follows it.
bool label(std::string_view text) {
    while (!text.empty() && (text.back() == '.' || text.back() == '!')) {
        text.remove_suffix(1);
    }
    if (std::ranges::find(admonitions, lowercased(text)) != std::end(admonitions)) {
        return true;
    }
    return text.ends_with(':') && std::ranges::count(text, ' ') < labelWords &&
           std::isdigit(static_cast<unsigned char>(text.front())) == 0;
}

// What a line set in bold at body size holds when it is no heading, however it stands apart: the
// title of a contents list ("Table of Contents", which names the list under it; set as large as
// a chapter's title, it is a heading), or a note opened by its label ("NOTE: THIS OPTION IS
// DEPRECATED").
bool boldNonHeading(std::string_view text) {
    const auto lower = lowercased(Text::trim(text));
    if (lower == "contents" || lower == "table of contents") {
        return true;
    }
    const auto colon = lower.find(':');
    return colon != std::string::npos && colon + 1 < lower.size() &&
           std::ranges::find(admonitions, std::string_view(lower).substr(0, colon)) !=
               std::end(admonitions);
}

// The section number a block of one line opens its title with ("2.14" of "2.14 New in
// version 3.10"), when the title after it opens with a capital and ends in no stop.
std::optional<std::string> numberedTitle(const PDFContentItem& block) {
    const auto text = Text::trim(block.text);
    if (text.size() > numberedTitleLength || Geometry::lineCount(block) != 1 ||
        HeadingLevels::numberingDepth(text) == 0) {
        return std::nullopt;
    }
    const auto space = text.find_first_of(" \t");
    const auto title = Text::trim(std::string_view(text).substr(space));
    if (title.empty() || std::isupper(static_cast<unsigned char>(title.front())) == 0 ||
        std::string_view(".,;:").find(title.back()) != std::string_view::npos) {
        return std::nullopt;
    }
    auto number = text.substr(0, space);
    while (!number.empty() && number.back() == '.') {
        number.pop_back();
    }
    return number;
}

// The numbers next to a section number at its depth: the one before it ("2.13" for "2.14"), or
// its parent's for the first at its depth ("2" for "2.1"), and the one after it ("2.15").
std::pair<std::string, std::string> neighbours(const std::string& number) {
    const auto dot = number.rfind('.');
    const auto head = dot == std::string::npos ? std::string() : number.substr(0, dot) + ".";
    const auto last = number.substr(dot == std::string::npos ? 0 : dot + 1);
    int value = 0;
    const auto [end, error] = std::from_chars(last.data(), last.data() + last.size(), value);
    if (error != std::errc() || end != last.data() + last.size()) {
        return {};
    }
    const auto before = value > 1 ? head + std::to_string(value - 1)
                                  : head.substr(0, head.empty() ? 0 : head.size() - 1);
    return {before, head + std::to_string(value + 1)};
}

} // namespace

// Consecutive lines of a block set in one size and weight.
struct HeadingStyles::Group {
    std::size_t begin = 0; // runs of the block
    std::size_t end = 0;
    std::size_t lines = 0;
    double size = 0;
    bool bold = true;
    double left = 0;
    std::string text;
    bool inRow = false; // a line of it is spread as a table row's cells are
};

HeadingStyles::HeadingStyles(const std::vector<PDFContentItem>& items,
                             const std::set<std::string>& bold)
    : bold_(bold) {
    measureBody(items);
    const PDFContentItem* last = nullptr;
    std::vector<const PDFContentItem*> text;
    for (const auto& item : items) {
        if (item.kind != "text" || Text::trim(item.text).empty()) {
            continue;
        }
        text.push_back(&item);
        pageText_[item.page].push_back(&item);
        if (last != nullptr && last->page == item.page) {
            next_[last->id] = &item;
            previous_[item.id] = last;
        }
        if (last != nullptr && last->page == item.page &&
            std::isalpha(static_cast<unsigned char>(Text::trim(item.text).front())) != 0) {
            nextLeft_[last->id] = left(item);
        }
        last = &item;
    }
    findNumberedLines(text);
}

void HeadingStyles::findNumberedLines(const std::vector<const PDFContentItem*>& text) {
    // The section number of each one-line block that reads as a numbered title.
    std::vector<std::optional<std::string>> numbers;
    std::set<std::string> seen;
    for (const auto* item : text) {
        numbers.push_back(numberedTitle(*item));
        if (numbers.back()) {
            seen.insert(*numbers.back());
        }
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!numbers[i]) {
            continue;
        }
        const bool previous = i > 0 && numbers[i - 1];
        const bool next = i + 1 < text.size() && numbers[i + 1];
        const bool inRun = (previous && next) || (previous && i > 1 && numbers[i - 2]) ||
                           (next && i + 2 < text.size() && numbers[i + 2]);
        const auto [before, after] = neighbours(*numbers[i]);
        if (!inRun &&
            (seen.contains(before) || seen.contains(after) || seen.contains(*numbers[i] + ".1"))) {
            numberedLines_.insert(text[i]->id);
        }
    }
}

void HeadingStyles::measureBody(const std::vector<PDFContentItem>& items) {
    // The size most of the text is set in: the weighted median of the runs' sizes.
    std::vector<std::pair<double, std::size_t>> heights;
    std::size_t text = 0;
    std::size_t bold = 0;
    for (const auto& item : items) {
        if (item.kind != "text") {
            continue;
        }
        // By run, so that a heading drawn in one block with other text counts in its own size.
        if (item.children && !item.children->empty()) {
            for (const auto& run : *item.children) {
                heights.emplace_back(Geometry::size(run), run.text.size());
            }
        } else {
            heights.emplace_back(Geometry::textSize(item), item.text.size());
        }
        text += item.text.size();
        bold += bold_.contains(item.id) ? item.text.size() : 0;
    }
    boldStandsOut_ = 2 * bold < text;
    std::size_t total = 0;
    for (const auto& [size, weight] : heights) {
        total += weight;
    }
    std::sort(heights.begin(), heights.end());
    std::size_t seen = 0;
    for (const auto& [size, weight] : heights) {
        seen += weight;
        if (2 * seen >= total) {
            body_ = size;
            break;
        }
    }
    // Headings hold little of the text: a size that holds a large share of it is body text
    // too, such as the prose of a document whose code listings are set smaller.
    std::map<double, std::size_t, std::greater<>> larger; // text by size
    for (const auto& [size, weight] : heights) {
        if (body_ > 0 && size >= headingRatio * body_) {
            larger[rounded(size)] += weight;
        }
    }
    for (const auto& [size, weight] : larger) {
        if (weight * headingShare < total) {
            headingSizes_.push_back(size);
        }
    }
}

// The rank of a size among the sizes set larger than the body text: 1 for the largest; bold
// text at body size ranks below them all.
int HeadingStyles::tierOfSize(double size) const {
    const auto size2 = rounded(size);
    return 1 + static_cast<int>(std::count_if(headingSizes_.begin(), headingSizes_.end(),
                                              [&](double s) { return s > size2; }));
}

bool HeadingStyles::headingSize(double size) const {
    return body_ > 0 && size >= headingRatio * body_ &&
           std::ranges::find(headingSizes_, rounded(size)) != headingSizes_.end();
}

bool HeadingStyles::sectionNumber(std::string_view text) {
    const std::string trimmed = Text::trim(text);
    const auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    return !trimmed.empty() && trimmed.size() <= 12 &&
           std::all_of(trimmed.begin(), trimmed.end(),
                       [&](char c) {
                           return digit(c) || c == '.' ||
                                  std::isupper(static_cast<unsigned char>(c)) != 0;
                       }) &&
           std::any_of(trimmed.begin(), trimmed.end(), digit);
}

bool HeadingStyles::headingText(const std::string& text) {
    auto trimmed = Text::trim(text);
    // A no-break space joins a caption's word to its number ("Table\u00A05.1.").
    for (auto at = trimmed.find("\u00A0"); at != std::string::npos; at = trimmed.find("\u00A0")) {
        trimmed.replace(at, 2, " ");
    }
    // Letters, counting each character outside ASCII as one.
    const auto letters = std::count_if(trimmed.begin(), trimmed.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return std::isalpha(byte) != 0 || (byte & 0xC0) == 0xC0;
    });
    return letters > 1 && !PageNumberText::numberOnly(trimmed) && !caption(trimmed) &&
           !label(trimmed);
}

// The next block on the page starts further in than `left`: this one is a definition's term.
bool HeadingStyles::setFurtherIn(const PDFContentItem& block, double left) const {
    const auto next = nextLeft_.find(block.id);
    return next != nextLeft_.end() && next->second > left + termIndent * body_;
}

// The block stands further in than the left edge of the text column around it: where the lines
// after the first of the blocks on its page that share some of its width begin. A term of a
// definition list, a label inside a note, a line of a list item and a centred line (a title page's,
// a navigation bar's title, a document's abstract title) stand so; a section's heading stands at
// the edge.
bool HeadingStyles::inFromColumn(const PDFContentItem& block) const {
    const auto page = pageText_.find(block.page);
    if (page == pageText_.end()) {
        return false;
    }
    double edge = left(block);
    for (const auto* other : page->second) {
        if (other == &block || left(*other) >= right(block) || right(*other) <= left(block)) {
            continue;
        }
        // Where its lines after the first begin: a first line may be indented, or open with a
        // name set out in the margin.
        const auto lines = Geometry::lines(*other);
        for (auto line = lines.begin() + (lines.empty() ? 0 : 1); line < lines.end(); ++line) {
            edge = std::min(edge, left(*line->front()));
        }
    }
    return left(block) > edge + termIndent * body_;
}

// The block stands apart from the text above it by clearly more than from the text under it, as
// a heading does.
bool HeadingStyles::spacedAsHeading(const PDFContentItem& block) const {
    const auto previous = previous_.find(block.id);
    const auto next = next_.find(block.id);
    if (previous == previous_.end() || next == next_.end() || !block.bounds ||
        block.bounds->size() != 4 || !previous->second->bounds ||
        previous->second->bounds->size() != 4 || !next->second->bounds ||
        next->second->bounds->size() != 4) {
        return false;
    }
    const auto above = (*previous->second->bounds)[1] - (*block.bounds)[3];
    const auto below = (*block.bounds)[1] - (*next->second->bounds)[3];
    return below >= 0 && above > below + body_;
}

// The block drawn after this one is a cell of a table's row, with text beside it at its height:
// this one is the row of the table's headers over it.
bool HeadingStyles::overRow(const PDFContentItem& block) const {
    const auto next = next_.find(block.id);
    return next != next_.end() && next->second->bounds && next->second->bounds->size() == 4 &&
           Geometry::height(*next->second) <= cellHeight * body_ &&
           besideOther(*next->second, Geometry::middle(*next->second), left(*next->second),
                       right(*next->second));
}

// A line whose runs lie as far apart as the cells of a table's row do.
bool HeadingStyles::spread(const std::vector<const PDFContentItem*>& line) const {
    for (std::size_t i = 1; i < line.size(); ++i) {
        if (left(*line[i]) - right(*line[i - 1]) > cellGap * body_ &&
            !(i == 1 && sectionNumber(line[0]->text))) {
            return true;
        }
    }
    return false;
}

// Text of another block of a few lines at most drawn beside the box from `x0` to `x1` at the
// height `middle`, as a row's cells stand; a column of text beside it is no cell.
bool HeadingStyles::besideOther(const PDFContentItem& block, double middle, double x0,
                                double x1) const {
    const auto page = pageText_.find(block.page);
    return page != pageText_.end() &&
           std::any_of(page->second.begin(), page->second.end(), [&](const auto* other) {
               return other != &block && other->bounds && other->bounds->size() == 4 &&
                      (*other->bounds)[1] < middle && middle < (*other->bounds)[3] &&
                      Geometry::height(*other) <= cellHeight * body_ &&
                      (right(*other) < x0 || left(*other) > x1);
           });
}

// The block is a cell of a table's row: text stands beside it on its line, or its own runs
// lie apart as cells do.
bool HeadingStyles::inRow(const PDFContentItem& block) const {
    if (block.children && std::ranges::any_of(Geometry::lines(block),
                                              [&](const auto& line) { return spread(line); })) {
        return true;
    }
    return block.bounds && block.bounds->size() == 4 &&
           besideOther(block, Geometry::middle(block), left(block), right(block));
}

// The groups from `from` on as one heading, when they are set as one.
std::optional<HeadingStyles::Piece> HeadingStyles::asWhole(const PDFContentItem& block,
                                                           const std::vector<Group>& groups,
                                                           std::size_t from, bool beside) const {
    Piece piece;
    std::size_t lines = 1;
    double size = Geometry::textSize(block);
    bool bold = bold_.contains(block.id);
    if (from == 0) {
        piece.ids = {block.id};
        piece.text = block.text;
        lines = std::max<std::size_t>(Geometry::lines(block).size(), 1);
        // A paragraph opened by a drop capital: a first run of one character, taller than the
        // run after it.
        const auto& runs = block.children;
        if (runs && runs->size() > 1 && !headingText(runs->front().text) &&
            Geometry::size(runs->front()) >= headingRatio * Geometry::size((*runs)[1])) {
            return std::nullopt;
        }
    } else {
        const auto& runs = *block.children;
        std::vector<double> heights;
        lines = 0;
        bold = true;
        for (auto group = groups.begin() + static_cast<std::ptrdiff_t>(from); group != groups.end();
             ++group) {
            lines += group->lines;
            bold = bold && group->bold;
            piece.text += (piece.text.empty() ? "" : " ") + group->text;
            for (auto run = group->begin; run < group->end; ++run) {
                piece.ids.push_back(runs[run].id);
                heights.push_back(Geometry::size(runs[run]));
            }
        }
        size = median(heights);
    }
    if (lines > headingLines || piece.text.size() > headingLength || !headingText(piece.text)) {
        return std::nullopt;
    }
    if (headingSize(size)) {
        piece.tier = tierOfSize(size);
        piece.reason =
            bold ? "Set larger than the body text, and in bold." : "Set larger than the body text.";
        return piece;
    }
    const double edge = from < groups.size() ? groups[from].left : left(block);
    if (boldStandsOut_ && bold && piece.text.size() <= boldHeadingLength && !beside &&
        !boldNonHeading(piece.text) && !setFurtherIn(block, edge) &&
        (from > 0 ||
         (!inRow(block) && (!inFromColumn(block) || spacedAsHeading(block)) && !overRow(block)))) {
        piece.tier = static_cast<int>(headingSizes_.size()) + 1;
        piece.reason = boldReason;
        return piece;
    }
    if (from == 0 && numberedLines_.contains(block.id) && !beside && !inRow(block)) {
        piece.tier = static_cast<int>(headingSizes_.size()) + 1;
        piece.reason = "A numbered title on a line of its own, whose numbering goes on from "
                       "another.";
        return piece;
    }
    return std::nullopt;
}

std::vector<HeadingStyles::Piece> HeadingStyles::pieces(const PDFContentItem& block,
                                                        bool splittable, bool beside) const {
    std::vector<Group> groups;
    std::set<std::string> numbered; // runs that open a line with a section number in a group
    if (splittable && block.children && block.children->size() > 1) {
        const auto* first = block.children->data();
        for (const auto& line : Geometry::lines(block)) {
            std::vector<double> heights;
            bool bold = true;
            std::string text;
            for (const auto* run : line) {
                heights.push_back(Geometry::size(*run));
                bold = bold && (bold_.contains(run->id) || Text::trim(run->text).empty());
                text += (wordGap(line, run) ? " " : "") + run->text;
            }
            const auto size = median(heights);
            const auto begin = static_cast<std::size_t>(line.front() - first);
            auto* group = groups.empty() ? nullptr : &groups.back();
            if (group == nullptr || group->bold != bold ||
                std::max(group->size, size) >= sameSize * std::min(group->size, size)) {
                groups.push_back(Group{begin, begin, 0, size, bold, left(*line.front()), {}});
                group = &groups.back();
            }
            group->end = begin + line.size();
            group->lines += 1;
            group->left = std::min(group->left, left(*line.front()));
            group->text += (group->text.empty() ? "" : " ") + text;
            group->inRow = group->inRow || spread(line);
            if (group->begin != begin && HeadingLevels::numberingDepth(text) > 0) {
                numbered.insert(line.front()->id);
            }
        }
    }
    // Each group set as a heading between groups that are not set so (larger than they are, or
    // bold between text that is not) is a heading of its own; the groups between headings are
    // body text.
    std::vector<Piece> found;
    std::size_t from = 0; // the first group not yet placed
    const auto runIds = [&](std::size_t begin, std::size_t end) {
        std::vector<std::string> ids;
        for (auto run = begin; run < end; ++run) {
            ids.push_back((*block.children)[run].id);
        }
        return ids;
    };
    for (std::size_t at = 0; at + 1 < groups.size(); ++at) {
        auto piece = groupHeading(groups, at, at > 0 && from == at);
        if (!piece) {
            continue;
        }
        if (at > from) {
            found.push_back(
                Piece{runIds(groups[from].begin, groups[at].begin), std::nullopt, {}, {}});
        }
        piece->ids = runIds(groups[at].begin, groups[at].end);
        found.push_back(std::move(*piece));
        from = at + 1;
    }
    if (auto rest = asWhole(block, groups, from, beside && from == 0)) {
        found.push_back(std::move(*rest));
        return splitAtNumbers(block, std::move(found), numbered);
    }
    found.push_back(Piece{from == 0 ? std::vector<std::string>{block.id}
                                    : runIds(groups[from].begin, block.children->size()),
                          std::nullopt,
                          {},
                          {}});
    return splitAtNumbers(block, std::move(found), numbered);
}

// Headings of one style drawn as one group, each line opening with its own section number
// ("3.11 Equation numbering" over "3.11.1 Numbering hierarchy"), are a heading each.
std::vector<HeadingStyles::Piece>
HeadingStyles::splitAtNumbers(const PDFContentItem& block, std::vector<Piece> found,
                              const std::set<std::string>& numbered) {
    if (numbered.empty()) {
        return found;
    }
    std::map<std::string, const PDFContentItem*> runs;
    std::vector<std::string> all;
    for (const auto& run : *block.children) {
        runs[run.id] = &run;
        all.push_back(run.id);
    }
    std::vector<Piece> split;
    for (auto& piece : found) {
        auto ids = piece.ids == std::vector<std::string>{block.id} ? all : piece.ids;
        if (!piece.tier || std::none_of(ids.begin() + 1, ids.end(),
                                        [&](const auto& id) { return numbered.contains(id); })) {
            split.push_back(std::move(piece));
            continue;
        }
        Piece part{{}, piece.tier, piece.reason, {}};
        for (const auto& id : ids) {
            if (!part.ids.empty() && numbered.contains(id)) {
                split.push_back(std::move(part));
                part = Piece{{}, piece.tier, piece.reason, {}};
            }
            part.ids.push_back(id);
            part.text += (part.text.empty() ? "" : " ") + runs.at(id)->text;
        }
        split.push_back(std::move(part));
    }
    return split;
}

// Group `at` of a block, with a group after it, as a heading: set larger than the group after it
// and than the body text before it, or in bold between groups that are not, opening as a heading
// does after body text. A heading right after another (a chapter's title, then its first
// section's) is judged against the group after it alone.
std::optional<HeadingStyles::Piece> HeadingStyles::groupHeading(const std::vector<Group>& groups,
                                                                std::size_t at,
                                                                bool afterHeading) const {
    const auto& group = groups[at];
    const auto& next = groups[at + 1];
    const auto* before = at > 0 && !afterHeading ? &groups[at - 1] : nullptr;
    if (group.lines > headingLines || group.text.size() > headingLength ||
        !headingText(group.text) || group.inRow) {
        return std::nullopt;
    }
    Piece piece;
    piece.text = group.text;
    if (headingSize(group.size) && group.size >= headingRatio * next.size &&
        (before == nullptr || group.size >= headingRatio * before->size)) {
        piece.tier = tierOfSize(group.size);
        piece.reason = "Set larger than the lines under it, which are drawn in one block with it.";
        return piece;
    }
    const auto opening = static_cast<unsigned char>(Text::trim(group.text).front());
    if (boldStandsOut_ && group.bold && !next.bold && (before == nullptr || !before->bold) &&
        group.text.size() <= boldHeadingLength && !boldNonHeading(group.text) &&
        next.left <= group.left + termIndent * body_ &&
        (before == nullptr || std::isupper(opening) != 0 || std::isdigit(opening) != 0)) {
        piece.tier = static_cast<int>(headingSizes_.size()) + 1;
        piece.reason = boldReason;
        return piece;
    }
    return std::nullopt;
}

} // namespace pelorin::engine
