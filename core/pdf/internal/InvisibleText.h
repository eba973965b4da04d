#pragma once

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <cstdint>
#include <map>
#include <string>

namespace pelorin {

// The content and font of one page of an invisible text layer. Every line is drawn in text
// render mode 3 (neither filled nor stroked) with a glyph-less CID font: each code point of the
// text is one glyph code one em wide, which the page's ToUnicode map turns back into exactly
// that code point, so that any script, also beyond the Basic Multilingual Plane, extracts as
// written. Right-to-left runs are placed as the Unicode Bidirectional Algorithm shows them. A
// zero-width space closes every line, so that lines placed side by side extract as
// separate words.
class InvisibleText {
public:
    // The font's vertical extent, in ems: its baseline lies `descent` above the bottom of a line
    // box and its ascent reaches the top.
    static constexpr double ascent = 0.8;
    static constexpr double descent = 0.2;

    // Glyph codes available to one page (two-byte codes, 0 being .notdef).
    static constexpr std::size_t maxCodes = 0xFFFF;

    // Draws `text` (UTF-8) so that it fills the box at (x, y) of the given size, in points of the
    // layer page. Returns false when the page has no glyph codes left for its characters.
    bool addLine(const std::string& text, double x, double y, double width, double height);

    // The page's content stream and its Type 0 font (built over `descendant`, the document's
    // shared CID font), both made in `pdf`.
    QPDFObjectHandle content(QPDF& pdf) const;
    QPDFObjectHandle font(QPDF& pdf, QPDFObjectHandle descendant) const;

    // The glyph-less CID font all pages share.
    static QPDFObjectHandle descendantFont(QPDF& pdf);

private:
    std::map<char32_t, std::uint16_t> codes_; // code point -> glyph code
    std::string content_;
};

} // namespace pelorin
