/*
 * Turns the text of an AFM file into an AfmMetrics, line by line. A line whose first word is C
 * goes to readCharacter, which fills the two width maps; other lines go to readHeader, which picks
 * out a handful of keys and passes over the rest. An unreadable number does not stop the parse: a
 * width is left out, and a header value reads as 0. After the last line the result is dropped if
 * it has no named glyph, and a zero ascent or descent is taken from the bounding box.
 */
#include "engine/repair/AfmMetrics.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>
#include <vector>

namespace pelorin::engine {

namespace {

std::vector<std::string> wordsOf(std::string_view line) {
    std::istringstream stream{std::string(line)};
    std::vector<std::string> words;
    for (std::string word; stream >> word;) {
        words.push_back(word);
    }
    return words;
}

// The whole word must be one finite number: "667" gives 667, while "667x", "+5" and "inf" give
// none.
std::optional<double> numberOf(const std::string& word) {
    double value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// "C 65 ; WX 667 ; N A ; B 14 0 654 718 ;" as its code, width and name. The metrics are fields
// separated by semicolons, each a key and its values, so a glyph named like a key ("N N ;",
// "N C ;") is read as a name.
void readCharacter(AfmMetrics& metrics, std::string_view line) {
    std::optional<double> code;
    std::optional<double> width;
    std::string name;
    while (!line.empty()) {
        const auto end = std::min(line.find(';'), line.size());
        const auto field = wordsOf(line.substr(0, end));
        line.remove_prefix(std::min(end + 1, line.size()));
        if (field.size() < 2) {
            continue;
        }
        if (field[0] == "C") {
            code = numberOf(field[1]);
        } else if (field[0] == "WX") {
            width = numberOf(field[1]);
        } else if (field[0] == "N") {
            name = field[1];
        }
    }
    // Without a readable WX there is no width to store, so the glyph enters neither map.
    if (!width) {
        return;
    }
    // A code outside 0 to 255, such as the -1 that AFM gives unencoded glyphs, leaves the glyph
    // reachable by name only. A repeated code takes the later width, a repeated name keeps the
    // first.
    if (code && *code >= 0 && *code <= 255) {
        metrics.widthByCode[static_cast<int>(*code)] = *width;
    }
    if (!name.empty()) {
        metrics.widthByName.try_emplace(name, *width);
    }
}

void readHeader(AfmMetrics& metrics, const std::vector<std::string>& words) {
    // A missing or unreadable value reads as 0, which parse takes as absent for the ascent and
    // descent and which leaves stemV at its default.
    const auto value = [&](std::size_t at) {
        return at < words.size() ? numberOf(words[at]).value_or(0) : 0;
    };
    const auto& key = words.front();
    if (key == "FontBBox") {
        metrics.bbox = {value(1), value(2), value(3), value(4)};
    } else if (key == "ItalicAngle") {
        metrics.italicAngle = value(1);
    } else if (key == "Ascender") {
        metrics.ascent = value(1);
    } else if (key == "Descender") {
        metrics.descent = value(1);
    } else if (key == "CapHeight") {
        metrics.capHeight = value(1);
    } else if (key == "StdVW" && value(1) > 0) {
        metrics.stemV = value(1);
    } else if (key == "IsFixedPitch") {
        metrics.fixedPitch = words.size() > 1 && words[1] == "true";
    }
}

} // namespace

std::optional<AfmMetrics> AfmMetrics::parse(std::string_view text) {
    AfmMetrics metrics;
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const auto lineStart = start;
        const auto words = wordsOf(text.substr(start, end - start));
        // With "\r\n" line ends the "\n" then starts an empty line, which the check below skips.
        start = end + 1;
        if (words.empty()) {
            continue;
        }
        if (words.front() == "C") {
            readCharacter(metrics, text.substr(lineStart, end - lineStart));
        } else {
            readHeader(metrics, words);
        }
    }
    if (metrics.widthByName.empty()) {
        return std::nullopt;
    }
    // Waits for the last line because FontBBox may follow Ascender. The box is left, bottom,
    // right, top, so "FontBBox -168 -218 1000 898" gives an ascent of 898 and a descent of -218.
    if (metrics.ascent == 0) {
        metrics.ascent = metrics.bbox[3];
    }
    if (metrics.descent == 0) {
        metrics.descent = metrics.bbox[1];
    }
    return metrics;
}

} // namespace pelorin::engine
