#include "tests/support/TrueTypeMetrics.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace pelorin::test {
namespace {

// Big-endian reads from an OpenType/TrueType file, bounds-checked.
class FontData {
public:
    explicit FontData(const std::string& data) : data_(data) {}

    std::uint32_t u32(std::size_t offset) const { return read(offset, 4); }
    int u16(std::size_t offset) const { return static_cast<int>(read(offset, 2)); }
    int s16(std::size_t offset) const {
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(read(offset, 2)));
    }

    // The offset of the table named `tag` in the table directory.
    std::size_t table(const char* tag) const {
        const int count = u16(4);
        for (int i = 0; i < count; ++i) {
            const std::size_t record = 12 + 16 * static_cast<std::size_t>(i);
            if (data_.compare(record, 4, tag) == 0) {
                return u32(record + 8);
            }
        }
        throw std::runtime_error("The font has no " + std::string(tag) + " table.");
    }

private:
    std::uint32_t read(std::size_t offset, std::size_t size) const {
        if (offset + size > data_.size()) {
            throw std::runtime_error("The font file is cut short.");
        }
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < size; ++i) {
            value = value << 8 | static_cast<std::uint8_t>(data_[offset + i]);
        }
        return value;
    }

    const std::string& data_;
};

// The format 4 subtable of the Windows Unicode BMP cmap (platform 3, encoding 1).
std::size_t unicodeCmap(const FontData& font) {
    const std::size_t cmap = font.table("cmap");
    for (int i = 0; i < font.u16(cmap + 2); ++i) {
        const std::size_t record = cmap + 4 + 8 * static_cast<std::size_t>(i);
        if (font.u16(record) == 3 && font.u16(record + 2) == 1) {
            const std::size_t subtable = cmap + font.u32(record + 4);
            if (font.u16(subtable) == 4) {
                return subtable;
            }
        }
    }
    throw std::runtime_error("The font has no Unicode character map.");
}

int glyphIndex(const FontData& font, std::size_t cmap, int code) {
    const auto segments = static_cast<std::size_t>(font.u16(cmap + 6) / 2);
    const std::size_t ends = cmap + 14;
    const std::size_t starts = ends + 2 * segments + 2;
    const std::size_t deltas = starts + 2 * segments;
    const std::size_t rangeOffsets = deltas + 2 * segments;
    for (std::size_t s = 0; s < segments; ++s) {
        if (font.u16(ends + 2 * s) < code) {
            continue;
        }
        const int start = font.u16(starts + 2 * s);
        if (start > code) {
            return 0;
        }
        const int delta = font.u16(deltas + 2 * s);
        const int rangeOffset = font.u16(rangeOffsets + 2 * s);
        if (rangeOffset == 0) {
            return (code + delta) & 0xFFFF;
        }
        const int glyph = font.u16(rangeOffsets + 2 * s + static_cast<std::size_t>(rangeOffset) +
                                   2 * static_cast<std::size_t>(code - start));
        return glyph == 0 ? 0 : (glyph + delta) & 0xFFFF;
    }
    return 0;
}

} // namespace

TrueTypeMetrics TrueTypeMetrics::read(const std::string& fontFile) {
    const FontData font(fontFile);
    const std::size_t head = font.table("head");
    const std::size_t hhea = font.table("hhea");
    const std::size_t hmtx = font.table("hmtx");
    const std::size_t os2 = font.table("OS/2");
    const std::size_t cmap = unicodeCmap(font);
    const double unitsPerEm = font.u16(head + 18);
    const auto toPdf = [&](int value) {
        return static_cast<int>(std::lround(value * 1000 / unitsPerEm));
    };

    TrueTypeMetrics metrics;
    metrics.boundingBox = {toPdf(font.s16(head + 36)), toPdf(font.s16(head + 38)),
                           toPdf(font.s16(head + 40)), toPdf(font.s16(head + 42))};
    metrics.ascent = toPdf(font.s16(hhea + 4));
    metrics.descent = toPdf(font.s16(hhea + 6));
    // sCapHeight exists from OS/2 version 2 on; before that the ascent stands in for it.
    metrics.capHeight = font.u16(os2) >= 2 ? toPdf(font.s16(os2 + 88)) : metrics.ascent;
    const int advances = font.u16(hhea + 34); // glyphs past the last one share its advance
    for (int code = firstChar; code <= lastChar; ++code) {
        const int glyph = std::min(glyphIndex(font, cmap, code), advances - 1);
        metrics.widths.push_back(toPdf(font.u16(hmtx + 4 * static_cast<std::size_t>(glyph))));
    }
    return metrics;
}

} // namespace pelorin::test
