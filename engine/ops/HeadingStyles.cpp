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
constexpr double numberedRatio = 1.05;     // text size over the body's of a numbered heading line
constexpr double shortLine = 0.25;         // share of a block's width a title's line leaves empty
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
const std::string numberedReason =
    "A numbered title on a line of its own, set a little larger than the body text.";

// A space parts `run` from the run with text before it on `line` (a run without text, as an
// anchor between a section's number and its title is drawn, parts nothing): one is drawn between
// them, or they lie a space apart. Letters drawn one run each, as a spaced-out label ("N o t e")
// is, read as a word.
bool wordGap(const std::vector<const PDFContentItem*>& line, const PDFContentItem* run) {
    auto at = std::ranges::find(line, run);
    if (at == line.end() || run->text.empty()) {
        return false;
    }
    while (at != line.begin() && (*(at - 1))->text.empty()) {
        --at;
    }
    if (at == line.begin()) {
        return false;
    }
    const auto& before = **(at - 1);
    return before.text.ends_with(' ') || run->text.starts_with(' ') ||
           Geometry::left(*run) - Geometry::right(before) > spaceWidth * BlockGeometry::size(*run);
}

// A line that opens with a section's number and then its title: "3.1 Arrays", "3.11 drv_mode",
// and, with a capital after them, "1. Introduction", "a. Principe", "IV. Usage", "IV - Usage".
bool numberedOpening(std::string_view text) {
    const auto trimmed = Text::trim(HeadingLevels::spaced(text));
    if (HeadingLevels::numberingDepth(trimmed) > 0) {
        return true;
    }
    const auto space = trimmed.find(' ');
    if (space == std::string::npos || space == 0) {
        return false;
    }
    const std::string_view label(trimmed.data(), space);
    auto title = std::string_view(trimmed).substr(space + 1);
    while (!title.empty() && title.front() == ' ') {
        title.remove_prefix(1);
    }
    const auto all = [&](std::string_view part, auto test) {
        return !part.empty() && std::all_of(part.begin(), part.end(), [&](char c) {
            return test(static_cast<unsigned char>(c)) != 0;
        });
    };
    const auto roman = [](int c) { return std::string_view("IVXLC").find(static_cast<char>(c)); };
    const auto isRoman = [&](int c) {
        return static_cast<int>(roman(c) != std::string_view::npos);
    };
    const auto stem = label.back() == '.' ? label.substr(0, label.size() - 1) : label;
    bool numbered =
        label.back() == '.' && stem.size() <= 3 &&
        (all(stem, ::isdigit) || (stem.size() == 1 && all(stem, ::isalpha)) || all(stem, isRoman));
    if (!numbered && all(label, isRoman) && title.starts_with("- ")) {
        numbered = true; // "IV - Usage"
        title.remove_prefix(2);
    }
    return numbered && !title.empty() && std::isupper(static_cast<unsigned char>(title[0])) != 0;
}

// A capital letter alone, as an index or a glossary heads the group of its terms under it.
bool letterGroup(std::string_view text) {
    const auto trimmed = Text::trim(text);
    return trimmed.size() == 1 && std::isupper(static_cast<unsigned char>(trimmed[0])) != 0;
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

// The section number a title opens with ("2.14" of "2.14 New in version 3.10"), when the title
// after it opens with a capital and ends in no stop.
std::optional<std::string> titleNumber(std::string_view line) {
    const auto text = Text::trim(HeadingLevels::spaced(line));
    if (text.size() > numberedTitleLength || HeadingLevels::numberingDepth(text) == 0) {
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

// The section number of a block of one line that reads as a numbered title.
std::optional<std::string> numberedTitle(const PDFContentItem& block) {
    return Geometry::lineCount(block) == 1 ? titleNumber(block.text) : std::nullopt;
}

// The section number of the first line of a block of several, when it reads as a numbered title
// set apart from the line under it: in another size, or ending well before the block's right
// edge, as a paragraph's first line does not. Lines under it that open with section numbers too
// make a list of contents, not a title.
std::optional<std::string> numberedFirstLine(const PDFContentItem& block) {
    const auto lines = Geometry::lines(block);
    if (lines.size() < 2 || !block.bounds || block.bounds->size() != 4) {
        return std::nullopt;
    }
    const auto sizeOf = [](const std::vector<const PDFContentItem*>& line) {
        std::vector<double> sizes;
        for (const auto* run : line) {
            sizes.push_back(Geometry::size(*run));
        }
        return median(std::move(sizes));
    };
    std::string text;
    for (const auto* run : lines.front()) {
        text += (text.empty() ? "" : " ") + run->text;
    }
    for (std::size_t line = 1; line < std::min<std::size_t>(lines.size(), 3); ++line) {
        std::string under;
        for (const auto* run : lines[line]) {
            under += (under.empty() ? "" : " ") + run->text;
        }
        if (HeadingLevels::numberingDepth(under) > 0) {
            return std::nullopt;
        }
    }
    const auto first = sizeOf(lines.front());
    const auto next = sizeOf(lines[1]);
    const auto width = Geometry::right(block) - Geometry::left(block);
    const bool apart =
        std::max(first, next) >= numberedRatio * std::min(first, next) ||
        Geometry::right(*lines.front().back()) < Geometry::right(block) - shortLine * width;
    return apart && first > 0 && next > 0 ? titleNumber(text) : std::nullopt;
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
    bool inRow = false;         // a line of it is spread as a table row's cells are
    bool listing = true;        // all of it is set in a listing's fixed-pitch face
    bool numberedTitle = false; // one numbered line set a little larger than the body text
};

HeadingStyles::HeadingStyles(const std::vector<PDFContentItem>& items,
                             const std::set<std::string>& bold,
                             const std::set<std::string>& fixedPitch)
    : bold_(bold), fixedPitch_(fixedPitch) {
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
            nextLeft_[last->id] = Geometry::left(item);
        }
        last = &item;
    }
    findNumberedLines(text);
    findLetterGroups(text);
}

// An index or a glossary heads each group of its terms with the group's letter, in the
// alphabet's order: where three lines of a letter alone follow one another so (the first line of
// a block, or a block of its own), a letter alone may be a heading. A letter over rows of cells
// heads a row of a table instead.
void HeadingStyles::findLetterGroups(const std::vector<const PDFContentItem*>& text) {
    std::vector<std::pair<char, const PDFContentItem*>> letters;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto* item = text[i];
        if (const auto* next = i + 1 < text.size() ? text[i + 1] : nullptr;
            next != nullptr && Geometry::lineCount(*next) == 1 && next->bounds &&
            next->bounds->size() == 4 &&
            besideOther(*next, Geometry::middle(*next), Geometry::left(*next),
                        Geometry::right(*next))) {
            continue;
        }
        auto first = Text::trim(item->text);
        if (const auto lines = Geometry::lines(*item); first.size() > 1 && !lines.empty()) {
            first.clear();
            for (const auto* run : lines.front()) {
                first += run->text;
            }
            first = Text::trim(first);
        }
        if (letterGroup(first)) {
            letters.emplace_back(first[0], item);
        }
    }
    for (std::size_t i = 2; i < letters.size(); ++i) {
        if (letters[i - 2].first < letters[i - 1].first &&
            letters[i - 1].first < letters[i].first) {
            for (auto k = i - 2; k <= i; ++k) {
                letterGroups_.insert(letters[k].second->id);
            }
        }
    }
}

void HeadingStyles::findNumberedLines(const std::vector<const PDFContentItem*>& text) {
    // The section number of each one-line block that reads as a numbered title, and of each
    // block that opens with a line that reads as one.
    std::vector<std::optional<std::string>> numbers;
    std::set<std::string> seen;
    for (const auto* item : text) {
        numbers.push_back(numberedTitle(*item));
        if (!numbers.back()) {
            numbers.back() = numberedFirstLine(*item);
        }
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
            (Geometry::lineCount(*text[i]) == 1 ? numberedLines_ : numberedFirst_)
                .insert(text[i]->id);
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
    // Sizes a little larger than the body's, which mark a heading only with its number.
    std::map<double, std::size_t> slightly; // text by size
    for (const auto& [size, weight] : heights) {
        if (body_ > 0 && size >= numberedRatio * body_ && size < headingRatio * body_) {
            slightly[rounded(size)] += weight;
        }
    }
    for (const auto& [size, weight] : slightly) {
        if (weight * headingShare < total) {
            numberedSizes_.push_back(size);
        }
    }
}

// A line set a little larger than the body text, in a size that holds little of it, that opens
// with a section number: a heading whose style differs from the body's by its size alone, as a
// document set in 11 points sets its sections' titles in 12 or a memo in 10.5 sets them in 11.5.
bool HeadingStyles::numberedSize(double size, std::string_view text, std::size_t lines) const {
    return lines == 1 && body_ > 0 && size >= numberedRatio * body_ &&
           std::ranges::find(numberedSizes_, rounded(size)) != numberedSizes_.end() &&
           numberedOpening(text);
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

bool HeadingStyles::boldOnly(const Piece& piece) {
    return piece.tier && piece.reason == boldReason;
}

bool HeadingStyles::numberAlone(std::string_view text) {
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
    // A no-break space joins a caption's word to its number ("Table\u00A05.1.").
    const auto trimmed = Text::trim(HeadingLevels::spaced(text));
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
    double edge = Geometry::left(block);
    for (const auto* other : page->second) {
        if (other == &block || Geometry::left(*other) >= Geometry::right(block) ||
            Geometry::right(*other) <= Geometry::left(block)) {
            continue;
        }
        // Where its lines after the first begin: a first line may be indented, or open with a
        // name set out in the margin.
        const auto lines = Geometry::lines(*other);
        for (auto line = lines.begin() + (lines.empty() ? 0 : 1); line < lines.end(); ++line) {
            edge = std::min(edge, Geometry::left(*line->front()));
        }
    }
    return Geometry::left(block) > edge + termIndent * body_;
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
           besideOther(*next->second, Geometry::middle(*next->second),
                       Geometry::left(*next->second), Geometry::right(*next->second));
}

// A line whose runs lie as far apart as the cells of a table's row do.
bool HeadingStyles::spread(const std::vector<const PDFContentItem*>& line) const {
    for (std::size_t i = 1; i < line.size(); ++i) {
        if (Geometry::left(*line[i]) - Geometry::right(*line[i - 1]) > cellGap * body_ &&
            !(i == 1 && numberAlone(line[0]->text))) {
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
                      (Geometry::right(*other) < x0 || Geometry::left(*other) > x1);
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
           besideOther(block, Geometry::middle(block), Geometry::left(block),
                       Geometry::right(block));
}

// A line reads as bold when all of it is, or when it opens with a section number and opens and
// ends in bold with most of its letters bold: a bold title may set a word in a face that has no
// bold cut (a typewriter command name, small capitals), where a paragraph run in after a bold
// label ends in its own face.
bool HeadingStyles::boldLine(const std::vector<const PDFContentItem*>& line) const {
    std::size_t letters = 0;
    std::size_t bold = 0;
    bool opens = false;
    bool ends = false;
    std::string text;
    for (const auto* run : line) {
        text += (text.empty() ? "" : " ") + run->text;
        const auto count = static_cast<std::size_t>(std::ranges::count_if(
            run->text, [](char c) { return std::isspace(static_cast<unsigned char>(c)) == 0; }));
        if (count == 0) {
            continue;
        }
        ends = bold_.contains(run->id);
        opens = letters > 0 ? opens : ends;
        letters += count;
        bold += ends ? count : 0;
    }
    return letters > 0 &&
           (bold == letters || (opens && ends && 2 * bold > letters && numberedOpening(text)));
}

// The runs `ids` of `block` (the block itself when they are its id) are a line of a listing: set
// wholly in the fixed-pitch face of code, white space aside, with text of that face right
// before or after them (the group before them in the block, or the block drawn before or after
// it). Highlighting sets a listing's keywords, prompts and comments in bold; a title set in a
// fixed-pitch face stands over text that is not.
bool HeadingStyles::listingLine(const PDFContentItem& block, const std::vector<std::string>& ids,
                                const Group* before) const {
    const bool whole = ids == std::vector<std::string>{block.id} || !block.children;
    const std::set<std::string> wanted(ids.begin(), ids.end());
    const bool fixed = fixedPitch_.contains(block.id) ||
                       (!whole && std::ranges::all_of(*block.children, [&](const auto& run) {
                           return !wanted.contains(run.id) || fixedPitch_.contains(run.id) ||
                                  Text::trim(run.text).empty();
                       }));
    if (!fixed) {
        return false;
    }
    const auto besideIt = [&](const auto& drawn) {
        const auto other = drawn.find(block.id);
        return other != drawn.end() && fixedPitch_.contains(other->second->id);
    };
    return (before != nullptr ? before->listing : besideIt(previous_)) || besideIt(next_);
}

// The groups from `from` on as one heading, when they are set as one.
std::optional<HeadingStyles::Piece> HeadingStyles::asWhole(const PDFContentItem& block,
                                                           const std::vector<Group>& groups,
                                                           std::size_t from, bool beside) const {
    Piece piece;
    std::size_t lines = 1;
    double size = Geometry::textSize(block);
    bool bold = bold_.contains(block.id);
    if (from == 0 && block.children && !block.children->empty()) {
        const auto blockLines = Geometry::lines(block);
        bold = std::ranges::all_of(blockLines, [&](const auto& line) { return boldLine(line); });
    }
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
    if (lines > headingLines || piece.text.size() > headingLength ||
        (!headingText(piece.text) &&
         !(letterGroups_.contains(block.id) && letterGroup(piece.text)))) {
        return std::nullopt;
    }
    if (headingSize(size)) {
        piece.tier = tierOfSize(size);
        piece.reason =
            bold ? "Set larger than the body text, and in bold." : "Set larger than the body text.";
        return piece;
    }
    if (numberedSize(size, piece.text, lines) && !beside && (from > 0 || !inRow(block))) {
        piece.tier = static_cast<int>(headingSizes_.size()) + 1;
        piece.reason = numberedReason;
        return piece;
    }
    const double edge = from < groups.size() ? groups[from].left : Geometry::left(block);
    if (boldStandsOut_ && bold && piece.text.size() <= boldHeadingLength && !beside &&
        !boldNonHeading(piece.text) && !setFurtherIn(block, edge) &&
        !listingLine(block, piece.ids, from > 0 ? &groups[from - 1] : nullptr) &&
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
    const bool numberedFirst = numberedFirst_.contains(block.id);
    if (splittable && block.children && block.children->size() > 1) {
        const auto* first = block.children->data();
        for (const auto& line : Geometry::lines(block)) {
            std::vector<double> heights;
            const bool bold = boldLine(line);
            std::string text;
            for (const auto* run : line) {
                heights.push_back(Geometry::size(*run));
                text += (wordGap(line, run) ? " " : "") + run->text;
            }
            const auto size = median(heights);
            const auto begin = static_cast<std::size_t>(line.front() - first);
            auto* group = groups.empty() ? nullptr : &groups.back();
            // A numbered title set a little larger than the lines around it is a style apart.
            const bool numberedTitle = numberedSize(size, text, 1);
            const auto ratio =
                group == nullptr ? 0.0 : std::max(group->size, size) / std::min(group->size, size);
            if (group == nullptr || group->bold != bold || ratio >= sameSize ||
                (ratio >= numberedRatio && (numberedTitle || group->numberedTitle)) ||
                (numberedFirst && groups.size() == 1 && group->lines == 1)) {
                groups.push_back(
                    Group{begin, begin, 0, size, bold, Geometry::left(*line.front()), {}});
                group = &groups.back();
                group->numberedTitle = numberedTitle;
            } else {
                group->numberedTitle = false;
            }
            group->end = begin + line.size();
            group->lines += 1;
            group->left = std::min(group->left, Geometry::left(*line.front()));
            group->text += (group->text.empty() ? "" : " ") + text;
            group->inRow = group->inRow || spread(line);
            group->listing =
                group->listing && std::ranges::all_of(line, [&](const auto* run) {
                    return fixedPitch_.contains(run->id) || Text::trim(run->text).empty();
                });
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
        auto piece =
            groupHeading(groups, at, at > 0 && from == at,
                         at == 0 && letterGroups_.contains(block.id), at == 0 && numberedFirst);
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
                                                                std::size_t at, bool afterHeading,
                                                                bool letter, bool numbered) const {
    const auto& group = groups[at];
    const auto& next = groups[at + 1];
    const auto* before = at > 0 && !afterHeading ? &groups[at - 1] : nullptr;
    if (group.lines > headingLines || group.text.size() > headingLength ||
        (!headingText(group.text) && !(letter && letterGroup(group.text))) || group.inRow) {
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
    if (numberedSize(group.size, group.text, group.lines) &&
        group.size >= numberedRatio * next.size &&
        (before == nullptr || group.size >= numberedRatio * before->size)) {
        piece.tier = static_cast<int>(headingSizes_.size()) + 1;
        piece.reason = numberedReason;
        return piece;
    }
    if (numbered && group.lines == 1) {
        // Neither larger nor bold, it ranks below the bold titles.
        piece.tier = headingSize(group.size) ? tierOfSize(group.size)
                                             : static_cast<int>(headingSizes_.size()) + 2;
        piece.reason = "A numbered title that opens a block, whose numbering goes on from "
                       "another.";
        return piece;
    }
    const auto opening = static_cast<unsigned char>(Text::trim(group.text).front());
    const bool listing = group.listing && (next.listing || (at > 0 && groups[at - 1].listing));
    if (boldStandsOut_ && group.bold && !listing && !next.bold &&
        (before == nullptr || !before->bold) && group.text.size() <= boldHeadingLength &&
        !boldNonHeading(group.text) && next.left <= group.left + termIndent * body_ &&
        (before == nullptr || std::isupper(opening) != 0 || std::isdigit(opening) != 0)) {
        piece.tier = static_cast<int>(headingSizes_.size()) + 1;
        piece.reason = boldReason;
        return piece;
    }
    return std::nullopt;
}

} // namespace pelorin::engine
