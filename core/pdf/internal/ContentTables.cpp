#include "core/pdf/internal/ContentTables.h"

#include "core/base/PdfText.h"
#include "core/base/Text.h"

#include <GfxFont.h>
#include <GfxState.h>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace pelorin {

namespace {

std::string hexColor(const GfxRGB& rgb) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string hex = "#";
    for (auto component : {rgb.r, rgb.g, rgb.b}) {
        const auto byte = colToByte(std::clamp<GfxColorComp>(component, 0, gfxColorComp1));
        hex += digits[byte >> 4];
        hex += digits[byte & 0x0f];
    }
    return hex;
}

ContentColor readColor(GfxColorSpace* space, const GfxColor* color) {
    ContentColor read;
    read.space = GfxColorSpace::getColorSpaceModeName(space->getMode());
    if (space->getMode() == csPattern) {
        return read;
    }
    const int count = std::clamp(space->getNComps(), 0, gfxColorMaxComps);
    for (int i = 0; i < count; ++i) {
        read.components.push_back(std::round(colToDbl(color->c[i]) * 10000) / 10000);
    }
    GfxRGB rgb;
    space->getRGB(color, &rgb);
    read.srgb = hexColor(rgb);
    return read;
}

std::string number(long long value) {
    char digits[24];
    return std::string(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

// Poppler gives a font without an object of its own a made-up reference with a generation no
// file can have (above 65535).
std::string fontRef(const GfxFont* font) {
    const Ref* id = font->getID();
    if (id->num <= 0 || id->gen < 0 || id->gen > 65535) {
        return {};
    }
    return number(id->num) + " " + number(id->gen);
}

bool isBold(const GfxFont& font) {
    if (font.isBold() || font.getWeight() >= GfxFont::W600) {
        return true;
    }
    const auto name = Text::lowercased(font.getName().value_or(""));
    return name.find("bold") != std::string::npos || name.find("black") != std::string::npos ||
           name.find("heavy") != std::string::npos;
}

} // namespace

template <typename Record, typename Make>
int ContentTables::intern(std::vector<Record>& table, std::unordered_map<std::string, int>& index,
                          std::string key, Make make) {
    if (auto found = index.find(key); found != index.end()) {
        return found->second;
    }
    if (table.size() >= maxRecords_) {
        content_.truncated = true;
        return -1;
    }
    const auto position = static_cast<int>(table.size());
    table.push_back(make());
    index.emplace(std::move(key), position);
    return position;
}

int ContentTables::color(GfxColorSpace* space, const GfxColor* color) {
    if (space == nullptr || color == nullptr) {
        return -1;
    }
    auto read = readColor(space, color);
    std::string key = read.space + read.srgb;
    for (auto component : read.components) {
        key += ' ' + number(std::llround(component * 10000));
    }
    return intern(content_.colors, colorIndex_, std::move(key), [&] { return std::move(read); });
}

int ContentTables::pattern() {
    ContentColor read;
    read.space = GfxColorSpace::getColorSpaceModeName(csPattern);
    return intern(content_.colors, colorIndex_, read.space, [&] { return read; });
}

int ContentTables::font(const GfxFont* font) {
    if (font == nullptr) {
        return -1;
    }
    // Keyed on the raw name bytes: nameText is one-to-one and keeps a line feed as it is, so
    // fonts fall together exactly as their written texts would, without decoding every run.
    auto ref = fontRef(font);
    const auto name = font->getName().value_or("");
    std::string key = ref + '\n' + name + '\n' + font->getTag();
    return intern(content_.fonts, fontIndex_, std::move(key), [&] {
        return ContentFont{std::move(ref), PdfText::nameText(name),
                           PdfText::nameText(font->getTag()), isBold(*font)};
    });
}

} // namespace pelorin
