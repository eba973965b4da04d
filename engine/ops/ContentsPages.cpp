#include "engine/ops/ContentsPages.h"

#include "core/base/Text.h"
#include "engine/ops/BlockGeometry.h"
#include "engine/ops/HeadingLevels.h"
#include "engine/ops/PageNumberText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

namespace pelorin::engine {

namespace {

constexpr std::size_t fewestEntries = 4;
constexpr double alignedRight = 3; // points between the right edges of aligned page numbers
constexpr std::size_t fallingShare = 4;
constexpr std::size_t pageDigits =
    6; // digits of a page number at most // page numbers that may fall down a contents page: 1/4

bool hasLetters(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        return std::isalpha(static_cast<unsigned char>(c)) != 0 ||
               (static_cast<unsigned char>(c) & 0x80) != 0;
    });
}

// Ends with a page number after a space or leader dots, and not after a comma as an index
// entry's numbers stand.
bool endsWithPageNumber(std::string_view text) {
    const auto trimmed = Text::trim(text);
    const auto last = trimmed.find_last_of(" .");
    if (last == std::string::npos || last + 1 == trimmed.size() ||
        !PageNumberText::numberOnly(std::string_view(trimmed).substr(last + 1))) {
        return false;
    }
    const auto before = trimmed.find_last_not_of(" ", last);
    return before != std::string::npos && trimmed[before] != ',';
}

constexpr std::size_t fewestDots = 4;
constexpr std::size_t indexShare = 4; // entries with several page numbers that make an index

// The page number an entry ends with, when it is written in digits: "1.1 Features . . . 12".
std::optional<long> endingPage(std::string_view text) {
    const auto trimmed = Text::trim(text);
    const auto last = trimmed.find_last_of(" .");
    const auto number = std::string_view(trimmed).substr(last == std::string::npos ? 0 : last + 1);
    long page = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), page);
    if (number.empty() || number.size() > pageDigits || error != std::errc() ||
        end != number.data() + number.size()) {
        return std::nullopt;
    }
    return page;
}

// Ends with several page numbers after commas, as an index entry lists each page that names
// its term ("baseline (option) . . . 5, 125", "\\hrule 21, 28-30").
bool endsWithPageList(std::string_view text) {
    const auto trimmed = Text::trim(text);
    const auto comma = trimmed.rfind(',');
    if (comma == std::string::npos || comma == 0) {
        return false;
    }
    const auto last = Text::trim(std::string_view(trimmed).substr(comma + 1));
    const auto before = Text::trim(std::string_view(trimmed).substr(0, comma));
    const auto space = before.find_last_of(" .");
    const auto previous = before.substr(space == std::string::npos ? 0 : space + 1);
    const auto number = [](std::string_view part) {
        return !part.empty() && part.size() <= 2 * pageDigits + 1 &&
               std::isdigit(static_cast<unsigned char>(part.front())) != 0 &&
               std::all_of(part.begin(), part.end(), [](char c) {
                   return std::isdigit(static_cast<unsigned char>(c)) != 0 || c == '-' ||
                          (static_cast<unsigned char>(c) & 0x80) != 0;
               });
    };
    return number(last) && number(previous);
}

// Leader dots, which lead the eye from an entry to its page number: ". . . . 12", "...... 12".
bool leaders(std::string_view text) {
    const auto trimmed = Text::trim(text);
    std::size_t dots = 0;
    for (const char c : trimmed) {
        dots += c == '.' ? 1 : 0;
    }
    return dots >= fewestDots && (trimmed.find(". . .") != std::string::npos ||
                                  trimmed.find(".  .  .") != std::string::npos ||
                                  trimmed.find("....") != std::string::npos);
}

// Page numbers read down a page that fall back more than a quarter of the time: not a contents
// page's, whose entries lead further on as they go down it, but an index's, in the order of its
// terms.
bool backAndForth(const std::vector<long>& numbers) {
    std::size_t falling = 0;
    for (std::size_t i = 1; i < numbers.size(); ++i) {
        falling += numbers[i] < numbers[i - 1] ? 1 : 0;
    }
    return falling * fallingShare > numbers.size();
}

// The page numbers drawn apart at the right end of a page's lines, as a contents page sets them
// after entries without leader dots: number-only items whose right edges line up, read down the
// page in ascending order.
std::map<std::int64_t, std::vector<const PDFContentItem*>>
numbersApart(const std::vector<PDFContentItem>& items,
             const std::map<std::string, std::string>& furniture) {
    std::map<std::int64_t, std::vector<const PDFContentItem*>> found;
    for (const auto& item : items) {
        if (item.kind == "text" && !furniture.contains(item.id) && item.bounds &&
            item.bounds->size() == 4 && BlockGeometry::lines(item).size() == 1 &&
            PageNumberText::numberOnly(item.text) && Text::trim(item.text).size() <= pageDigits &&
            std::all_of(item.text.begin(), item.text.end(), [](char c) {
                return std::isdigit(static_cast<unsigned char>(c)) != 0 ||
                       std::isspace(static_cast<unsigned char>(c)) != 0;
            })) {
            found[item.page].push_back(&item);
        }
    }
    for (auto& [page, numbers] : found) {
        double right = 0;
        for (const auto* number : numbers) {
            right = std::max(right, (*number->bounds)[2]);
        }
        std::erase_if(numbers, [&](const auto* number) {
            return right - (*number->bounds)[2] > alignedRight;
        });
        std::vector<long> read;
        for (const auto* number : numbers) {
            read.push_back(std::stol(Text::trim(number->text)));
        }
        if (backAndForth(read)) {
            numbers.clear();
        }
    }
    return found;
}

// A number of `numbers` at the height of the line and right of it ends the line as an entry.
bool endedApart(const std::vector<const PDFContentItem*>& line,
                const std::vector<const PDFContentItem*>& numbers) {
    const auto middle = BlockGeometry::middle(*line.front());
    const auto height = BlockGeometry::height(*line.front());
    const auto& last = line.back()->bounds;
    return last && last->size() == 4 && std::any_of(numbers.begin(), numbers.end(), [&](auto* n) {
               return std::abs(BlockGeometry::middle(*n) - middle) < height / 2 &&
                      (*n->bounds)[0] >= (*last)[2];
           });
}

} // namespace

bool ContentsPages::entry(std::string_view text) {
    return endsWithPageNumber(text) || leaders(text);
}

bool ContentsPages::endOfEntry(std::string_view text) {
    return PageNumberText::numberOnly(text) || (!hasLetters(text) && !Text::trim(text).empty());
}

std::set<std::int64_t> ContentsPages::find(const std::vector<PDFContentItem>& items,
                                           const std::map<std::string, std::string>& furniture) {
    struct Count {
        std::size_t ended = 0;    // entries that end with a page number or leader dots
        std::size_t numbered = 0; // other text that starts with a section number
        std::size_t worded = 0;
        std::size_t listed = 0;  // entries that end with several page numbers, as an index's do
        std::vector<long> pages; // the page numbers the entries end with, in reading order
    };
    std::map<std::int64_t, Count> counts;
    const auto apart = numbersApart(items, furniture);
    const std::vector<const PDFContentItem*> none;
    for (const auto& item : items) {
        const bool leaderDots = !hasLetters(item.text) && leaders(item.text);
        if (item.kind != "text" || furniture.contains(item.id) ||
            (!hasLetters(item.text) && !leaderDots) || PageNumberText::numberOnly(item.text)) {
            continue;
        }
        // A block of several lines counts each line, as one entry per line is usual.
        for (const auto& line : BlockGeometry::lines(item)) {
            std::string text;
            for (const auto* run : line) {
                text += (text.empty() ? "" : " ") + run->text;
            }
            auto& count = counts[item.page];
            count.worded += 1;
            const auto numbers = apart.find(item.page);
            if (leaderDots || entry(text) ||
                endedApart(line, numbers == apart.end() ? none : numbers->second)) {
                count.ended += 1;
                count.listed += endsWithPageList(text) ? 1 : 0;
                if (const auto page = endingPage(text)) {
                    count.pages.push_back(*page);
                }
            } else if (HeadingLevels::numberingDepth(text) > 0) {
                count.numbered += 1;
            }
        }
    }
    std::set<std::int64_t> pages;
    for (const auto& [page, count] : counts) {
        if (count.ended >= fewestEntries && 2 * (count.ended + count.numbered) >= count.worded &&
            count.listed * indexShare < count.ended && !backAndForth(count.pages)) {
            pages.insert(page);
        }
    }
    return pages;
}

} // namespace pelorin::engine
