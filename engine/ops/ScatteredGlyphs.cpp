#include "engine/ops/ScatteredGlyphs.h"

#include "core/base/Text.h"

#include <algorithm>

namespace pelorin::engine {

namespace {

constexpr std::size_t fewestGlyphs = 200; // single-character items a page needs at least
constexpr std::size_t shareOfTen = 9;     // tenths of the page's text items they must be

// Text of one character: one code point of UTF-8 once white space around it is trimmed.
bool oneCharacter(std::string_view text) {
    const auto trimmed = Text::trim(text);
    return !trimmed.empty() && std::ranges::count_if(trimmed, [](char byte) {
                                   return (static_cast<unsigned char>(byte) & 0xC0U) != 0x80U;
                               }) == 1;
}

} // namespace

std::map<std::int64_t, std::vector<std::string>>
ScatteredGlyphs::find(const std::vector<PDFContentItem>& items) {
    std::map<std::int64_t, std::vector<std::string>> single;
    std::map<std::int64_t, std::size_t> text;
    for (const auto& item : items) {
        if (item.kind != "text" || Text::trim(item.text).empty()) {
            continue;
        }
        text[item.page] += 1;
        if (oneCharacter(item.text)) {
            single[item.page].push_back(item.id);
        }
    }
    std::erase_if(single, [&](const auto& page) {
        return page.second.size() < fewestGlyphs ||
               10 * page.second.size() < shareOfTen * text.at(page.first);
    });
    return single;
}

} // namespace pelorin::engine
