#include "engine/ops/ListItems.h"

#include "core/base/Text.h"
#include "engine/ops/BlockGeometry.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

namespace pelorin::engine {

namespace {

constexpr double markLineShare = 1.5;  // a mark's width and height, in heights of its line, at most
constexpr double markReachHeights = 3; // heights of its line between a mark and the line's start
constexpr double markLeftSlack = 1.5;  // points between the left edges of marks of one list
constexpr double nestedShift = 0.75;   // heights of a line that set an item further right
constexpr std::size_t longestNumber = 3;
constexpr std::size_t longestRoman = 5;

// Bullets that are a label even when the text follows without a space.
constexpr std::array<std::string_view, 22> labelBullets = {
    "\u2022", "\u25E6", "\u2023", "\u25AA", "\u25AB", "\u25A0", "\u25A1", "\u25BA",
    "\u25B6", "\u25B8", "\u25B9", "\u25CF", "\u25CB", "\u25C6", "\u25C7", "\u2756",
    "\u27A2", "\u27A4", "\u2713", "\u2714", "\uF0B7", "\uF0A7"};
// Dashes and dots that begin prose too ("-5 degrees") are a label only when a space follows.
constexpr std::array<std::string_view, 4> spacedLabelBullets = {"-", "*", "\u2013", "\u00B7"};

struct MarkArea {
    double x0 = 0;
    double y0 = 0;
    double x1 = 0;
    double y1 = 0;
};

std::optional<MarkArea> areaOf(const PDFContentItem& item) {
    const auto& b = item.bounds;
    if (!b || b->size() != 4) {
        return std::nullopt;
    }
    return MarkArea{(*b)[0], (*b)[1], (*b)[2], (*b)[3]};
}

std::optional<MarkArea> areaOf(const std::vector<const PDFContentItem*>& runs) {
    std::optional<MarkArea> box;
    for (const auto* run : runs) {
        if (const auto b = areaOf(*run)) {
            box = box ? MarkArea{std::min(box->x0, b->x0), std::min(box->y0, b->y0),
                                 std::max(box->x1, b->x1), std::max(box->y1, b->y1)}
                      : *b;
        }
    }
    return box;
}

std::size_t countWhile(std::string_view text, std::size_t from, auto accepts) {
    std::size_t i = from;
    while (i < text.size() && accepts(static_cast<unsigned char>(text[i]))) {
        ++i;
    }
    return i - from;
}

bool romanDigit(unsigned char c) {
    return c == 'i' || c == 'v' || c == 'x';
}

// The family of the label that opens `text`: the bullet itself, "1" for numbers, "a" for
// letters, "i" for romanDigit numerals, each in parentheses when the label is; none without a
// label.
std::optional<std::string> labelFamily(std::string_view text) {
    const auto trimmed = Text::trim(text);
    const std::string_view line = trimmed;
    for (const auto bullet : labelBullets) {
        if (line.starts_with(bullet) && line.size() > bullet.size()) {
            return std::string(bullet);
        }
    }
    for (const auto bullet : spacedLabelBullets) {
        if (line.starts_with(std::string(bullet) + " ")) {
            return std::string(bullet);
        }
    }
    const bool parenthesised = line.starts_with("(");
    const std::size_t from = parenthesised ? 1 : 0;
    std::string family;
    std::size_t length = countWhile(line, from, [](unsigned char c) { return std::isdigit(c); });
    if (length > 0 && length <= longestNumber) {
        family = "1";
    } else if (length == 0) {
        length = countWhile(line, from, romanDigit);
        if (length > 1 && length <= longestRoman) {
            family = "i";
        } else if (from + 1 < line.size() && std::islower(static_cast<unsigned char>(line[from]))) {
            length = 1;
            family = romanDigit(static_cast<unsigned char>(line[from])) ? "i" : "a";
        }
    }
    const auto end = from + length;
    if (family.empty() || end + 1 >= line.size() || line[end + 1] != ' ') {
        return std::nullopt;
    }
    if (parenthesised ? line[end] != ')' : line[end] != '.' && line[end] != ')') {
        return std::nullopt;
    }
    return parenthesised ? "(" + family + ")" : family;
}

std::string lineText(const std::vector<const PDFContentItem*>& runs) {
    std::string text;
    for (const auto* run : runs) {
        text += (text.empty() ? "" : " ") + run->text;
    }
    return text;
}

// A mark or image small enough, near enough and at the height to label a line in `line`.
bool labelsLineAt(const MarkArea& mark, const MarkArea& line) {
    const double height = line.y1 - line.y0;
    const double middle = (mark.y0 + mark.y1) / 2;
    return height > 0 && mark.x1 - mark.x0 <= markLineShare * height &&
           mark.y1 - mark.y0 <= markLineShare * height && mark.x1 <= line.x0 + 1 &&
           line.x0 - mark.x1 <= markReachHeights * height && middle >= line.y0 && middle <= line.y1;
}

} // namespace

ListItems::ListItems(const std::vector<PDFContentItem>& items, const std::set<std::string>& whole)
    : whole_(whole) {
    struct Found {
        const PDFContentItem* mark;
        const PDFContentItem* block;
        std::size_t line;
        double distance;
    };
    std::map<std::int64_t, std::vector<const PDFContentItem*>> marks;
    for (const auto& item : items) {
        if ((item.kind == "mark" || item.kind == "image") && !whole_.contains(item.id) &&
            areaOf(item)) {
            marks[item.page].push_back(&item);
        }
    }
    std::map<std::string, Found> nearest; // by mark id
    for (const auto& item : items) {
        const auto onPage = marks.find(item.page);
        if (item.kind != "text" || whole_.contains(item.id) || onPage == marks.end()) {
            continue;
        }
        const auto lines = BlockGeometry::lines(item);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const auto line = areaOf(lines[i]);
            for (const auto* mark : onPage->second) {
                const auto box = *areaOf(*mark);
                if (!line || !labelsLineAt(box, *line)) {
                    continue;
                }
                const double distance = line->x0 - box.x1;
                const auto [found, added] =
                    nearest.try_emplace(mark->id, Found{mark, &item, i, distance});
                if (!added && distance < found->second.distance) {
                    found->second = Found{mark, &item, i, distance};
                }
            }
        }
    }
    // A bullet repeats at one left edge down its list; each line takes its nearest mark.
    for (const auto& [id, found] : nearest) {
        const auto left = areaOf(*found.mark)->x0;
        const bool repeated = std::ranges::any_of(nearest, [&](const auto& other) {
            return other.first != id && other.second.mark->page == found.mark->page &&
                   std::abs(areaOf(*other.second.mark)->x0 - left) <= markLeftSlack;
        });
        auto& labelled = marks_[found.block->id];
        const auto taken = labelled.find(found.line);
        if (!repeated ||
            (taken != labelled.end() && areaOf(*taken->second)->x1 >= areaOf(*found.mark)->x1)) {
            continue;
        }
        if (taken != labelled.end()) {
            labelling_.erase(taken->second->id);
        }
        labelled[found.line] = found.mark;
        labelling_.insert(id);
    }
}

bool ListItems::deeper(const Item& item, double left) {
    return item.left > left + nestedShift * item.height;
}

bool ListItems::shallower(const Item& item, double left) {
    return item.left < left - nestedShift * item.height;
}

bool ListItems::labelled(std::string_view text) {
    return labelFamily(text).has_value();
}

bool ListItems::starts(const PDFContentItem& block) const {
    if (block.kind != "text") {
        return false;
    }
    return labelled(block.text) || marks_.contains(block.id);
}

std::vector<std::string> ListItems::marksOf(const PDFContentItem& block) const {
    std::vector<std::string> ids;
    if (const auto found = marks_.find(block.id); found != marks_.end()) {
        for (const auto& [line, mark] : found->second) {
            ids.push_back(mark->id);
        }
    }
    return ids;
}

std::vector<ListItems::Item> ListItems::of(const PDFContentItem& block) const {
    const auto found = marks_.find(block.id);
    const auto markOf = [&](std::size_t line) -> const PDFContentItem* {
        if (found == marks_.end()) {
            return nullptr;
        }
        const auto mark = found->second.find(line);
        return mark == found->second.end() ? nullptr : mark->second;
    };
    const auto lines = BlockGeometry::lines(block);
    // Lines of white space before the text go with the first item.
    std::size_t first = 0;
    while (first + 1 < lines.size() && Text::trim(lineText(lines[first])).empty()) {
        ++first;
    }
    const auto family = labelFamily(lineText(lines[first]));
    std::vector<Item> items;
    double firstLeft = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto* mark = markOf(i);
        const auto line = areaOf(lines[i]).value_or(MarkArea{});
        const auto left = mark != nullptr ? areaOf(*mark)->x0 : line.x0;
        const auto height = line.y1 - line.y0;
        if (i == first) {
            firstLeft = left;
        }
        const auto label = labelFamily(lineText(lines[i]));
        const bool opens =
            i > first &&
            (mark != nullptr || (label && !whole_.contains(block.id) &&
                                 (label == family || deeper({{}, {}, left, height}, firstLeft))));
        if (items.empty() || opens) {
            items.push_back({{}, {}, left, height, opens || family.has_value()});
        }
        if (i == first) {
            items.back().left = left;
            items.back().height = height;
            items.back().labelled = items.back().labelled || mark != nullptr;
        }
        if (mark != nullptr) {
            items.back().marks.push_back(mark->id);
        }
        for (const auto* run : lines[i]) {
            items.back().ids.push_back(run->id);
        }
    }
    if (items.size() == 1 && block.children && !block.children->empty()) {
        items.front().ids = {block.id};
    }
    return items;
}

} // namespace pelorin::engine
