/*
 * Finds places on a page where colour may carry meaning by itself. ColorDifferences::lines reports
 * stretches of words filled unlike the rest of their line, then whole lines coloured unlike both
 * neighbours; ColorDifferences::phrases reports colour names in the text. A colour difference
 * counts only between text of like size and weight, since other type already sets words apart
 * without colour. Spans are byte ranges into their line's text, and nothing is kept between calls.
 */
#include "engine/ops/ColorDifferences.h"

#include "core/base/Text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <string_view>

namespace pelorin::engine {

namespace {

constexpr double sizeTolerance = 0.1; // relative difference of font sizes that counts as equal

const std::array<std::string_view, 14> colorNames = {
    "red",  "green", "blue", "yellow", "orange",  "purple", "violet",
    "pink", "brown", "grey", "gray",   "magenta", "cyan",   "turquoise"};

// The tolerance is relative to the larger size: 10 and 11 match (1 <= 1.1), 10 and 11.2 do not
// (1.2 > 1.12). Two sizes of 0 do not match.
bool sameLook(const PageTextSpan& a, const PageTextSpan& b) {
    const double larger = std::max(a.fontSize, b.fontSize);
    return a.bold == b.bold && larger > 0 &&
           std::abs(a.fontSize - b.fontSize) <= sizeTolerance * larger;
}

std::string textOf(const PageTextLine& line, std::size_t begin, std::size_t end) {
    return Text::trim(std::string_view(line.text).substr(begin, end - begin));
}

// A byte with the high bit set counts as part of a word, so text in non-ASCII letters passes,
// while ASCII punctuation and spaces alone do not.
bool hasWord(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || (c & 0x80) != 0;
    });
}

// The colour most of the line's characters are filled with, and one of its spans in it.
std::optional<std::pair<std::string, const PageTextSpan*>> dominant(const PageTextLine& line) {
    // Lengths are summed in bytes of the line text. The map is ordered, so on equal sums the fill
    // that sorts first wins.
    std::map<std::string, std::size_t> bytes;
    for (const auto& span : line.spans) {
        if (!span.invisible && !span.fill.empty()) {
            bytes[span.fill] += span.end - span.begin;
        }
    }
    if (bytes.empty()) {
        return std::nullopt;
    }
    const auto most =
        std::max_element(bytes.begin(), bytes.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
    // The search cannot miss, as every key came from a span of this line. The returned pointer
    // refers into line.spans, so the line must outlive it.
    const auto span = std::find_if(line.spans.begin(), line.spans.end(),
                                   [&](const auto& s) { return s.fill == most->first; });
    return std::pair{most->first, &*span};
}

void differingWords(const PageTextLine& line, std::int64_t page,
                    std::vector<AdvisoryFacts::ColorLine>& found) {
    const auto main = dominant(line);
    if (!main) {
        return;
    }
    for (std::size_t i = 0; i < line.spans.size();) {
        const auto& first = line.spans[i];
        std::size_t end = i + 1;
        // Neighbouring spans with one fill are joined, so a phrase split over several spans gives
        // one finding: black, red, red, black has one red stretch. Its look is judged by its first
        // span.
        while (end < line.spans.size() && line.spans[end].fill == first.fill) {
            ++end;
        }
        if (!first.invisible && !first.fill.empty() && first.fill != main->first &&
            sameLook(first, *main->second)) {
            auto text = textOf(line, first.begin, line.spans[end - 1].end);
            if (hasWord(text)) {
                found.push_back({page, "words", std::move(text), first.fill, main->first,
                                 Text::trim(line.text)});
            }
        }
        i = end;
    }
}

} // namespace

std::vector<AdvisoryFacts::ColorLine>
ColorDifferences::lines(const std::vector<PageTextLine>& lines, std::int64_t page) {
    std::vector<AdvisoryFacts::ColorLine> found;
    std::vector<std::optional<std::pair<std::string, const PageTextSpan*>>> colors;
    for (const auto& line : lines) {
        differingWords(line, page, found);
        // For a line without spans all_of is true without calling the lambda, so front() is not
        // reached; the test for empty spans below then rules the line out.
        const bool single = std::all_of(line.spans.begin(), line.spans.end(), [&](const auto& s) {
            return s.fill == line.spans.front().fill && !s.invisible;
        });
        // Each line adds an entry, even an empty one, so that colors and lines share their
        // indices.
        colors.push_back(single && !line.spans.empty() ? dominant(line) : std::nullopt);
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!colors[i]) {
            continue;
        }
        const auto& [color, look] = *colors[i];
        // Only a line between two others tells which colour is the odd one.
        if (i == 0 || i + 1 == lines.size()) {
            continue;
        }
        const std::size_t neighbours[] = {i - 1, i + 1};
        const auto& first = colors[i - 1];
        // Both neighbours must have the same colour as each other, another than this line's, and
        // the same look as this line. The order of neighbours matters: i - 1 is tested first and a
        // failure ends all_of, so first is dereferenced only when it holds a value. Black, red,
        // black reports the red line; black, red, blue reports nothing.
        const auto differs = [&](std::size_t n) {
            return colors[n] && colors[n]->first != color && colors[n]->first == first->first &&
                   sameLook(*colors[n]->second, *look);
        };
        auto text = Text::trim(lines[i].text);
        if (std::all_of(std::begin(neighbours), std::end(neighbours), differs) && hasWord(text)) {
            found.push_back({page, "line", std::move(text), color, first->first,
                             Text::trim(lines[i - 1].text)});
        }
    }
    return found;
}

std::vector<AdvisoryFacts::ColorPhrase>
ColorDifferences::phrases(const std::vector<PageTextLine>& lines, std::int64_t page) {
    std::vector<AdvisoryFacts::ColorPhrase> found;
    for (const auto& line : lines) {
        const auto lower = Text::lowercased(line.text);
        // Findings within a line follow the order of colorNames, not their place in the text.
        for (const auto name : colorNames) {
            // The search goes on one byte after each match, so a rejected match does not hide a
            // later one: in "hundred red" the match at 4 fails for the letter before it, and the
            // one at 8 counts.
            for (auto at = lower.find(name); at != std::string::npos;
                 at = lower.find(name, at + 1)) {
                const auto end = at + name.size();
                // Only ASCII letters extend a word here; a digit, hyphen or space next to the name
                // counts as its edge.
                const bool starts =
                    at == 0 || std::isalpha(static_cast<unsigned char>(lower[at - 1])) == 0;
                const bool ends = end == lower.size() ||
                                  std::isalpha(static_cast<unsigned char>(lower[end])) == 0;
                // Positions found in the lowercased text are used to cut the original. If
                // lowercasing changed the byte length they might no longer correspond, so such a
                // line gives no phrases.
                if (starts && ends && lower.size() == line.text.size()) {
                    found.push_back(
                        {page, line.text.substr(at, name.size()), Text::trim(line.text)});
                }
            }
        }
    }
    return found;
}

} // namespace pelorin::engine
