#include "core/pdf/internal/InvisibleText.h"

#include "core/base/Text.h"
#include "core/pdf/ToUnicodeCMap.h"

#include <qpdf/QUtil.hh>

#include <map>
#include <vector>

namespace pelorin {

namespace {

constexpr std::uint16_t separatorCode = 1; // the zero-width space that closes every line

// A number as PDF syntax: fixed notation (never an exponent), without trailing zeros.
std::string realNumber(double value) {
    auto text = QUtil::double_to_string(value, 10);
    return text == "-0" ? "0" : text;
}

// A glyph code as the content stream and the ToUnicode map write it: four hexadecimal digits.
std::string codeHex(std::uint16_t code) {
    return QUtil::int_to_string_base(code, 16, 4);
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
            shown += ' ' + realNumber((pen - position) * 1000) + ' ';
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
        shown += '<' + codeHex(entry->second) + '>';
        pen = static_cast<double>(positions[i]) + 1;
    }
    moveTo(static_cast<double>(points.size()));
    shown += '<' + codeHex(separatorCode) + ">]";
    const double sx = width / static_cast<double>(points.size());
    const double sy = height / (ascent + descent);
    content_ += realNumber(sx) + " 0 0 " + realNumber(sy) + ' ' + realNumber(x) + ' ' +
                realNumber(y + sy * descent) + " Tm " + shown + " TJ\n";
    return true;
}

QPDFObjectHandle InvisibleText::content(QPDF& pdf) const {
    return QPDFObjectHandle::newStream(&pdf, "BT\n3 Tr\n/F1 1 Tf\n" + content_ + "ET\n");
}

QPDFObjectHandle InvisibleText::font(QPDF& pdf, QPDFObjectHandle descendant) const {
    std::map<std::string, std::string> mappings{{codeHex(separatorCode), " "}};
    for (const auto& [point, code] : codes_) {
        std::string text;
        Text::appendUtf8(text, point);
        mappings.emplace(codeHex(code), std::move(text));
    }
    const auto map = toUnicodeCMap(mappings, 2);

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
