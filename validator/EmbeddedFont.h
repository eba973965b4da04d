#pragma once

#include "validator/CMapFile.h"
#include "validator/FontProgram.h"

#include <qpdf/QPDFObjectHandle.hh>

#include <cstdint>
#include <optional>
#include <set>
#include <string>

namespace pelorin::validator {

// A font dictionary with its embedded font program: which glyph of the program a character
// code selects (ISO 32000-1, 9.6.6 for simple fonts, 9.7.4 for CIDFonts) and the width the
// dictionary gives the code (/Widths, or /W and /DW).
class EmbeddedFont {
public:
    // A glyph that a code would select but the program does not have.
    static constexpr unsigned missingGlyph = 0xFFFFFFFFu;

    explicit EmbeddedFont(QPDFObjectHandle font);

    // The descendant CIDFont of a Type 0 font, else the font itself.
    static QPDFObjectHandle descendant(QPDFObjectHandle font);
    static QPDFObjectHandle descriptorOf(QPDFObjectHandle font);
    // The /FontFile, /FontFile2 or /FontFile3 stream of the font's descriptor; null when none.
    static QPDFObjectHandle programStream(QPDFObjectHandle font);
    // The glyph name the /Differences array of a simple font's encoding gives a code.
    static std::optional<std::string> differenceOf(QPDFObjectHandle font, std::uint32_t code);

    // Whether the font dictionary has an embedded font program.
    bool isEmbedded() const { return embedded_; }
    // The embedded program; nullptr when there is none or it cannot be read.
    const FontProgram* program() const { return program_ ? &*program_ : nullptr; }

    // The glyph of the program that the code selects (`missingGlyph` when the mapping finds
    // none); nothing when the mapping cannot be determined: no readable program, a predefined
    // CMap other than Identity, or an encoding that names no glyph for the code.
    std::optional<unsigned> glyphOf(std::uint32_t code) const;

    // Whether the code selects the .notdef glyph: the font's /Differences name it; no
    // /Differences entry covers a code below 32 of a named base encoding (no standard Latin
    // encoding names a glyph there); or the mapping through a program's built-in encoding or a
    // CIDFont reaches glyph 0 or a glyph the program does not have.
    bool selectsNotdef(std::uint32_t code) const;

    // The base encoding of a simple font: its /Encoding name or the /BaseEncoding of its
    // encoding dictionary.
    std::optional<std::string> baseEncoding() const;
    // The glyph name the /Differences of a simple font give the code.
    std::optional<std::string> differenceOf(std::uint32_t code) const;

    // The CIDs of a CIDFont whose glyphs in the program draw something, up to CID 65535.
    std::set<std::uint32_t> drawnCids() const;

    // The width a Type 3 font's glyph procedure for the code declares with its d0 or d1
    // operator, in glyph space units; nothing when the font's /Differences name no procedure
    // for the code or the procedure does not begin with d0 or d1.
    std::optional<double> procedureWidth(std::uint32_t code) const;

    // The width of the code in the font dictionary, in thousandths of a text space unit;
    // nothing when the dictionary gives none.
    std::optional<double> dictionaryWidth(std::uint32_t code) const;

private:
    // A Type 0 font's CID for a code: the code itself through the Identity CMaps, else through
    // an embedded CMap (or the Identity CMap it builds on); other predefined CMaps are not read.
    std::optional<std::uint32_t> cidOf(std::uint32_t code) const;
    std::optional<unsigned> cidGlyph(std::uint32_t cid) const;
    std::optional<unsigned> simpleGlyph(std::uint32_t code) const;
    std::optional<unsigned> trueTypeGlyph(std::uint32_t code) const;
    std::optional<std::uint32_t> unicodeOf(std::uint32_t code) const;

    QPDFObjectHandle font_;
    bool embedded_ = false;
    std::optional<FontProgram> program_;
    std::optional<CMapFile> encoding_; // the embedded CMap of a Type 0 font
};

} // namespace pelorin::validator
