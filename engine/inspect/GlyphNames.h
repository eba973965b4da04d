#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Unicode text for the glyphs of a simple font, from what the font says about them: glyph names
// (the Adobe Glyph List and its naming rules) and the standard Latin encodings of PDF.
namespace pelorin::engine::GlyphNames {

// The text a glyph name stands for, by the Adobe Glyph List rules: a suffix after the first
// period is dropped ("a.sc" is "a"); components joined by underscores each give their text
// ("f_f_i" is "ffi"); a component is a name of the list, "uni" with groups of four upper-case
// hexadecimal digits, or "u" with four to six. Empty when any component names no character.
std::string unicodeOf(std::string_view glyphName);

// The text of `code` in the named encoding ("StandardEncoding", "WinAnsiEncoding" or
// "MacRomanEncoding"); empty for another encoding or a code it leaves undefined.
std::string fromEncoding(std::string_view encoding, std::uint32_t code);

} // namespace pelorin::engine::GlyphNames
