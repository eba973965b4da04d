#pragma once

#include "core/pdf/PageContent.h"

#include <qpdf/QPDFObjectHandle.hh>

#include <cstdint>
#include <map>
#include <optional>
#include <string>

class QPDF;

namespace pelorin::engine {

// What a font dictionary says about the font's program and its characters.
struct FontFacts {
    std::string name;    // /BaseFont (a Type 3 font's /Name) without the slash; empty when none
    std::string subtype; // /Subtype without the slash: "Type1", "TrueType", "Type0", "Type3", ...
    // The encoding as PDF names it ("WinAnsiEncoding", "Identity-H"), "built-in" when the font
    // has none, "<base> with differences" for an encoding dictionary with /Differences, and
    // "embedded CMap" for a CMap stream.
    std::string encoding;
    // The font program is in the file: /FontFile, /FontFile2 or /FontFile3 on the descriptor (of
    // the descendant font of a Type 0 font); a Type 3 font's glyphs always are.
    bool embedded = false;
    bool hasUnicodeMap = false; // a /ToUnicode stream
    bool composite = false;     // Type 0: codes of one or more bytes naming CIDs, not glyph names
    std::string baseEncoding;   // a simple font's named base encoding; empty when none
    std::map<std::uint32_t, std::string> differences; // glyph names by code, from /Differences
    // The weight evidence of the font descriptor (of the descendant font of a Type 0 font).
    std::optional<double> fontWeight; // /FontWeight
    std::optional<double> stemV;      // /StemV
    bool forceBold = false;           // bit 19 of /Flags
    bool fixedPitch = false;          // bit 1 of /Flags: all glyphs have the same width
};

// The facts of a font dictionary; none when `font` is not a dictionary. Throws qpdf's exception
// when its objects cannot be read.
std::optional<FontFacts> readFontFacts(QPDFObjectHandle font);

// The font dictionary that text of `pageIndex` used: the object `font.ref` names, or the entry
// `font.resourceName` in the resources of the stream that selected it (`selectedIn`), else in
// the page's. A null object when there is none.
QPDFObjectHandle findFontDictionary(QPDF& pdf, std::size_t pageIndex, const ContentFont& font,
                                    const OperatorRef& selectedIn);

} // namespace pelorin::engine
