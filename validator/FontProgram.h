#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace pelorin::validator {

// An embedded font program (Type 1, CFF, TrueType or OpenType) read with FreeType. Programs
// larger than `maximumBytes` are not read; a program FreeType cannot parse gives no
// FontProgram, so a damaged or hostile program is judged, never trusted.
//
// Glyphs are named by their index in the program, except in a CID-keyed CFF program, where
// (as FreeType does) a glyph is named by its CID.
class FontProgram {
public:
    static constexpr std::size_t maximumBytes = 32 * 1024 * 1024;

    // The program read from its bytes, or nothing when it is too large or cannot be read.
    static std::optional<FontProgram> read(std::string bytes);

    // The (platform id, encoding id) of each subtable of a TrueType 'cmap' table.
    std::vector<std::pair<int, int>> cmapEncodings() const;

    // The glyph a character code selects through the 'cmap' subtable (platform, encoding), or
    // through the built-in encoding of a Type 1 or CFF program for (7, 0); 0 (.notdef) when the
    // subtable does not map the code, nothing when the program has no such subtable.
    std::optional<unsigned> glyphOfCode(int platform, int encoding, std::uint32_t code) const;
    static constexpr std::pair<int, int> builtInEncoding = {7, 0};

    // The glyph of a Unicode value through the program's Unicode map (a TrueType (3,1) or (0,x)
    // subtable, or the map FreeType derives from Type 1 and CFF glyph names); 0 when it has
    // none for the value.
    unsigned glyphOfUnicode(std::uint32_t unicode) const;

    // The glyph with this name; 0 when the program has no glyph of that name.
    unsigned glyphOfName(const std::string& name) const;

    // The name of the glyph; nothing when the program does not name its glyphs.
    std::optional<std::string> glyphName(unsigned glyph) const;

    // Whether the glyph is in the program (for a CID-keyed program: whether the CID is).
    bool hasGlyph(unsigned glyph) const;

    // The glyph's advance width in thousandths of a text space unit; nothing when the glyph is
    // not in the program.
    std::optional<double> width(unsigned glyph) const;

    // Whether the glyph is in the program and draws something (an empty glyph, such as a
    // space, does not).
    bool drawsOutline(unsigned glyph) const;

    // The count of glyphs; for a CID-keyed program one more than its highest CID.
    unsigned glyphCount() const;

    // The names of all glyphs of the program; nothing when it does not name its glyphs (a
    // CID-keyed or TrueType program without names).
    std::optional<std::set<std::string>> glyphNames() const;

    // Whether the program is a CID-keyed CFF program, whose glyphs are named by CID.
    bool isCidKeyed() const;

    FontProgram(FontProgram&&) noexcept;
    FontProgram& operator=(FontProgram&&) noexcept;
    ~FontProgram();

private:
    struct Face;
    explicit FontProgram(std::unique_ptr<Face> face);
    std::unique_ptr<Face> face_;
};

} // namespace pelorin::validator
