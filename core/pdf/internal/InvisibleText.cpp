#include "core/pdf/internal/InvisibleText.h"

#include "core/base/Text.h"

#include <charconv>
#include <vector>

namespace pelorin {

namespace {

constexpr std::uint16_t separatorCode = 1; // the zero-width space that closes every line

// A number as PDF syntax: fixed notation (never an exponent), without trailing zeros.
std::string number(double value) {
    char digits[64];
    auto end =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 10).ptr;
    std::string text(digits, end);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') {
        text.pop_back();
    }
    return text == "-0" ? "0" : text;
}

void appendHex(std::string& out, std::uint32_t value, int digits) {
    static constexpr char hex[] = "0123456789ABCDEF";
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) {
        out += hex[(value >> shift) & 0xF];
    }
}

// The UTF-16 of one code point as ToUnicode writes it.
std::string utf16Hex(char32_t point) {
    std::string hex;
    if (point >= 0x10000) {
        appendHex(hex, 0xD800 + ((point - 0x10000) >> 10), 4);
        appendHex(hex, 0xDC00 + ((point - 0x10000) & 0x3FF), 4);
    } else {
        appendHex(hex, point, 4);
    }
    return hex;
}

} // namespace

bool InvisibleText::addLine(const std::string& text, double x, double y, double width,
                            double height) {
    const auto points = Text::codePoints(text);
    const auto positions = Text::visualPositions(text);
    if (points.empty()) {
        return false;
    }
    // Glyphs are shown in logical order, each moved to its place on the displayed line, so that
    // right-to-left text stands as it looks and extracts in the order it is read.
    std::string shown = "[";
    double pen = 0; // in ems from the line's left end
    const auto moveTo = [&](double position) {
        if (position != pen) {
            shown += ' ' + number((pen - position) * 1000) + ' ';
        }
    };
    for (std::size_t i = 0; i < points.size(); ++i) {
        auto [entry, added] = codes_.try_emplace(points[i], 0);
        if (added) {
            if (codes_.size() + separatorCode >= maxCodes) {
                codes_.erase(entry);
                return false;
            }
            entry->second = static_cast<std::uint16_t>(codes_.size() + separatorCode);
        }
        moveTo(static_cast<double>(positions[i]));
        shown += '<';
        appendHex(shown, entry->second, 4);
        shown += '>';
        pen = static_cast<double>(positions[i]) + 1;
    }
    moveTo(static_cast<double>(points.size()));
    shown += '<';
    appendHex(shown, separatorCode, 4);
    shown += ">]";
    const double sx = width / static_cast<double>(points.size());
    const double sy = height / (ascent + descent);
    content_ += number(sx) + " 0 0 " + number(sy) + ' ' + number(x) + ' ' +
                number(y + sy * descent) + " Tm " + shown + " TJ\n";
    return true;
}

QPDFObjectHandle InvisibleText::content(QPDF& pdf) const {
    return QPDFObjectHandle::newStream(&pdf, "BT\n3 Tr\n/F1 1 Tf\n" + content_ + "ET\n");
}

QPDFObjectHandle InvisibleText::font(QPDF& pdf, QPDFObjectHandle descendant) const {
    std::vector<std::string> entries{"<0001> <0020>"};
    for (const auto& [point, code] : codes_) {
        std::string entry = "<";
        appendHex(entry, code, 4);
        entries.push_back(entry + "> <" + utf16Hex(point) + ">");
    }
    std::string map = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    for (std::size_t start = 0; start < entries.size(); start += 100) {
        const auto count = std::min<std::size_t>(100, entries.size() - start);
        map += std::to_string(count) + " beginbfchar\n";
        for (std::size_t i = start; i < start + count; ++i) {
            map += entries[i] + '\n';
        }
        map += "endbfchar\n";
    }
    map += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";

    auto font = pdf.makeIndirectObject(QPDFObjectHandle::parse(
        "<< /Type /Font /Subtype /Type0 /BaseFont /GlyphLessFont /Encoding /Identity-H >>"));
    font.replaceKey("/DescendantFonts", QPDFObjectHandle::newArray({descendant}));
    font.replaceKey("/ToUnicode", QPDFObjectHandle::newStream(&pdf, map));
    return font;
}

QPDFObjectHandle InvisibleText::descendantFont(QPDF& pdf) {
    auto descriptor = pdf.makeIndirectObject(QPDFObjectHandle::parse(
        "<< /Type /FontDescriptor /FontName /GlyphLessFont /Flags 5 /FontBBox [0 -200 1000 800] "
        "/ItalicAngle 0 /Ascent 800 /Descent -200 /CapHeight 800 /StemV 80 >>"));
    auto font = pdf.makeIndirectObject(QPDFObjectHandle::parse(
        "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /GlyphLessFont "
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> "
        "/DW 1000 /W [1 [0]] /CIDToGIDMap /Identity >>"));
    font.replaceKey("/FontDescriptor", descriptor);
    return font;
}

} // namespace pelorin
