#include "engine/ops/HeadingLevels.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <map>
#include <set>
#include <span>

namespace pelorin::engine {

namespace {

constexpr int deepestLevel = 6;  // H6
constexpr int deepestNumber = 6; // "1.2.3.4.5.6": deeper numbers are read as none
constexpr std::string_view noBreakSpace = "\u00A0";

bool digit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

bool sameLetters(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// A number from one to ninety-nine written as a word, in any case: "ONE", "Twelve",
// "twenty-one", "Forty two". Document generators that spell a chapter's number draw it so.
bool numberWord(std::string_view text) {
    static constexpr std::string_view units[] = {
        "one",     "two",     "three",     "four",     "five",    "six",      "seven",
        "eight",   "nine",    "ten",       "eleven",   "twelve",  "thirteen", "fourteen",
        "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
    static constexpr std::string_view tens[] = {"twenty", "thirty",  "forty",  "fifty",
                                                "sixty",  "seventy", "eighty", "ninety"};
    const auto oneOf = [](std::string_view word, const auto& words) {
        return std::any_of(std::begin(words), std::end(words),
                           [&](std::string_view known) { return sameLetters(word, known); });
    };
    if (oneOf(text, units) || oneOf(text, tens)) {
        return true;
    }
    const auto split = text.find_first_of("- ");
    return split != std::string_view::npos && oneOf(text.substr(0, split), tens) &&
           oneOf(text.substr(split + 1), std::span(units, 9));
}

// A class of headings: its numbering depth, or its style rank when it has no number.
using HeadingClass = std::pair<int, int>; // {numbering depth or 0, style rank or 0}

// The parts of a section number: "3", "1", "4" of "3.1.4".
std::vector<std::string> numberParts(const std::string& number) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    while (from < number.size()) {
        const auto dot = std::min(number.find('.', from), number.size());
        parts.push_back(number.substr(from, dot - from));
        from = dot + 1;
    }
    return parts;
}

// Whether part `a` of a section number comes before part `b`: numbers by value, then letters
// (appendices come after the chapters) in order.
bool numberPartBefore(const std::string& a, const std::string& b) {
    const bool numberA = !a.empty() && digit(a.front());
    const bool numberB = !b.empty() && digit(b.front());
    if (numberA != numberB) {
        return numberA;
    }
    return numberA && a.size() != b.size() ? a.size() < b.size() : a < b;
}

HeadingClass classOf(const HeadingLevels::Heading& heading) {
    return heading.numberingDepth > 0 ? HeadingClass{heading.numberingDepth, 0}
                                      : HeadingClass{0, heading.styleRank};
}

} // namespace

bool HeadingLevels::chapterLabel(std::string_view text) {
    const auto word = [&](std::string_view name) {
        return text.size() > name.size() && sameLetters(text.substr(0, name.size()), name);
    };
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())) != 0) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())) != 0) {
        text.remove_suffix(1);
    }
    // A spelled number alone: its "CHAPTER" above it is drawn apart, as a running head is.
    if (numberWord(text)) {
        return true;
    }
    std::string_view rest;
    if (word("chapter")) {
        rest = text.substr(7);
    } else if (word("appendix")) {
        rest = text.substr(8);
    } else {
        return false;
    }
    if (!rest.empty() && rest.front() == ' ') {
        rest.remove_prefix(1);
    }
    const bool number =
        !rest.empty() && rest.size() <= 3 && std::all_of(rest.begin(), rest.end(), digit);
    const bool letter = rest.size() == 1 && std::isupper(static_cast<unsigned char>(rest[0])) != 0;
    return number || letter || numberWord(rest);
}

int HeadingLevels::numberingDepth(std::string_view text) {
    const auto number = sectionNumber(text);
    return number.empty() ? 0 : static_cast<int>(std::ranges::count(number, '.')) + 1;
}

std::string HeadingLevels::sectionNumber(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])) != 0) {
        ++at;
    }
    // "Chapter 3. The Root Filesystem", "Appendix B: Tables": a chapter's label and its title.
    for (const std::string_view word : {"chapter ", "appendix "}) {
        if (text.size() > at + word.size() && sameLetters(text.substr(at, word.size()), word)) {
            auto rest = text.substr(at + word.size());
            const auto end = rest.find_first_of(" .:");
            const bool titled =
                end != std::string_view::npos && end > 0 &&
                chapterLabel(text.substr(at, word.size() + end)) &&
                std::any_of(
                    rest.begin() + static_cast<std::ptrdiff_t>(end), rest.end(),
                    [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; });
            return titled ? std::string(rest.substr(0, end)) : std::string();
        }
    }
    const auto start = at;
    int depth = 0;
    // An appendix letter counts only before a dot and a number: "A.2", not "A Tutorial".
    if (at + 2 < text.size() && std::isupper(static_cast<unsigned char>(text[at])) != 0 &&
        text[at + 1] == '.' && digit(text[at + 2])) {
        at += 2;
        depth = 1;
    }
    auto end = at;
    while (at < text.size() && digit(text[at])) {
        const auto from = at;
        while (at < text.size() && digit(text[at])) {
            ++at;
        }
        if (at - from > 3) {
            return {}; // a year or a quantity, not a section number
        }
        ++depth;
        end = at;
        if (at + 1 < text.size() && text[at] == '.' && digit(text[at + 1])) {
            ++at;
        }
    }
    if (depth == 0 || depth > deepestNumber) {
        return {};
    }
    if (at < text.size() && text[at] == '.') {
        if (depth == 1) {
            return {}; // "1. Sow the beans" numbers an item of a list
        }
        ++at;
    }
    // The number is followed by a space and then words: "3.3 Arrays", "3.3 (How) Arrays",
    // "3.1 1st steps", not "3.3", "3.3x" or "3 4 5".
    if (at >= text.size() || (text[at] != ' ' && text[at] != '\t')) {
        return {};
    }
    const auto rest = text.substr(at);
    const bool words = std::any_of(rest.begin(), rest.end(), [](char c) {
        return std::isalpha(static_cast<unsigned char>(c)) != 0 ||
               (static_cast<unsigned char>(c) & 0x80) != 0;
    });
    return words ? std::string(text.substr(start, end - start)) : std::string();
}

std::string HeadingLevels::spaced(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    while (!text.empty()) {
        if (text.starts_with(noBreakSpace)) {
            result += ' ';
            text.remove_prefix(noBreakSpace.size());
        } else {
            result += text.front();
            text.remove_prefix(1);
        }
    }
    return result;
}

std::vector<int> HeadingLevels::of(const std::vector<Heading>& headings) {
    // Each class's usual style rank: the most frequent one among its headings.
    std::map<HeadingClass, std::map<int, int>> ranks;
    for (const auto& heading : headings) {
        ranks[classOf(heading)][heading.styleRank] += 1;
    }
    std::map<HeadingClass, int> usual;
    for (const auto& [kind, counts] : ranks) {
        usual[kind] = std::max_element(counts.begin(), counts.end(), [](auto a, auto b) {
                          return a.second < b.second;
                      })->first;
    }
    // The numbered classes take places from the shallowest depth to the deepest. A class without
    // numbers set in the usual style of a numbered one is of its level (an appendix, a preface or
    // a list of figures set as the chapters are); any other takes a place of its own after the
    // numbered classes set larger than it and before those set smaller, by its style.
    std::vector<std::pair<int, int>> numbered; // {depth, usual rank}
    for (const auto& [kind, rank] : usual) {
        if (kind.first > 0) {
            numbered.emplace_back(kind.first, rank);
        }
    }
    std::map<HeadingClass, std::pair<int, int>> place; // class: {place, then style rank}
    for (std::size_t i = 0; i < numbered.size(); ++i) {
        place[{numbered[i].first, 0}] = {static_cast<int>(2 * i + 1), 0};
    }
    for (const auto& [kind, rank] : usual) {
        if (kind.first > 0) {
            continue;
        }
        const auto same = std::ranges::find_if(numbered, [&](auto n) { return n.second == rank; });
        if (same != numbered.end()) {
            place[kind] = place.at({same->first, 0});
            continue;
        }
        // After every numbered class set larger (whose rank is smaller), in the gap before the
        // next one.
        int after = 0;
        for (std::size_t i = 0; i < numbered.size(); ++i) {
            if (numbered[i].second < rank) {
                after = static_cast<int>(2 * i + 2);
            }
        }
        place[kind] = {after, rank};
    }
    std::set<std::pair<int, int>> places;
    for (const auto& [kind, spot] : place) {
        places.insert(spot);
    }
    std::map<HeadingClass, int> level;
    for (const auto& [kind, spot] : place) {
        const auto position = std::distance(places.begin(), places.find(spot));
        // Uncapped here, so that classes below the sixth still tell parents from children.
        level[kind] = static_cast<int>(position) + 1;
    }
    std::vector<int> own;
    own.reserve(headings.size());
    for (const auto& heading : headings) {
        own.push_back(level.at(classOf(heading)));
    }
    // A numbered section lies inside its parent section: the headings between it and the heading
    // before it numbered in that parent ("3.1.4", or "3.1" itself, before "3.1.5") lie inside the
    // parent too, so none of them is above the section, whatever its style: a line of a figure or
    // of a music example set as large as a chapter's title is no chapter there. Chapters ("4"
    // after "3.2") may have a part's title between them, so only numbers of two parts or more
    // tell this, and a number that does not come after the one before it in its parent starts
    // the numbering again (another article, another volume) and tells nothing.
    std::map<std::vector<std::string>, std::size_t> lastUnder; // number prefix: heading index
    for (std::size_t i = 0; i < headings.size(); ++i) {
        const auto parts = numberParts(headings[i].number);
        if (parts.size() > 1) {
            const auto before = lastUnder.find({parts.begin(), parts.end() - 1});
            if (before != lastUnder.end() &&
                std::ranges::lexicographical_compare(numberParts(headings[before->second].number),
                                                     parts, numberPartBefore)) {
                const auto section = level.at(classOf(headings[i]));
                for (auto k = before->second + 1; k < i; ++k) {
                    own[k] = std::max(own[k], section);
                }
            }
        }
        for (std::size_t length = 1; length <= parts.size(); ++length) {
            lastUnder[{parts.begin(), parts.begin() + static_cast<std::ptrdiff_t>(length)}] = i;
        }
    }
    // In reading order each heading lies at most one level below its parent: the nearest heading
    // before it of a class placed above its own. Siblings share their parent and so their level,
    // the first heading is H1, and no heading lies more than one level below the one before it.
    std::vector<int> levels;
    levels.reserve(headings.size());
    std::vector<std::pair<int, int>> open; // {class level, level} of the possible parents
    for (const auto classLevel : own) {
        while (!open.empty() && open.back().first >= classLevel) {
            open.pop_back();
        }
        const auto placed =
            std::min({classLevel, open.empty() ? 1 : open.back().second + 1, deepestLevel});
        open.emplace_back(classLevel, placed);
        levels.push_back(placed);
    }
    return levels;
}

} // namespace pelorin::engine
