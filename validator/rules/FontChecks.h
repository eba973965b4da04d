#pragma once

#include "validator/CheckedDocument.h"
#include "validator/Flavour.h"
#include "validator/Rule.h"

#include <cstdint>
#include <set>

// The font checks that PDF/UA (ISO 14289-1, 7.21; ISO 14289-2, 8.4.5) and PDF/A (ISO 19005-1,
// 6.3; ISO 19005-2 and -3, 6.2.11; ISO 19005-4, 6.2.10) state alike: glyphs present in the
// embedded programs, CharSet and CIDSet of subsets, TrueType encodings and cmap subtables, and
// the map of character codes to Unicode. Where the standards differ, the flavour decides. Only
// fonts that content shows text with are checked.
namespace pelorin::validator::FontChecks {

// Every code shown for rendering reaches a glyph of the embedded program.
void glyphsPresent(const CheckedDocument& document, const Flavour& flavour, RuleOutcome& outcome);
// The CharSet of an embedded Type 1 subset lists exactly the glyphs of its program; PDF/A-1
// requires the CharSet and that it lists the glyphs content shows.
void charSetComplete(const CheckedDocument& document, const Flavour& flavour, RuleOutcome& outcome);
// The CIDSet of an embedded CIDFont subset identifies every glyph its program draws; PDF/A-1
// requires the CIDSet.
void cidSetComplete(const CheckedDocument& document, const Flavour& flavour, RuleOutcome& outcome);

// A non-symbolic TrueType font is encoded with MacRomanEncoding or WinAnsiEncoding; its
// Differences name glyphs of the Adobe Glyph List, and PDF/A-1 allows none.
void nonSymbolicEncoding(const CheckedDocument& document, const Flavour& flavour,
                         RuleOutcome& outcome);
// A symbolic TrueType font has no Encoding.
void symbolicEncoding(const CheckedDocument& document, const Flavour& flavour,
                      RuleOutcome& outcome);
// The cmap subtables the embedded program of a non-symbolic or symbolic TrueType font needs.
void nonSymbolicCmap(const CheckedDocument& document, const Flavour& flavour, RuleOutcome& outcome);
void symbolicCmap(const CheckedDocument& document, const Flavour& flavour, RuleOutcome& outcome);
// PDF/A-1: the cmap of a symbolic TrueType program has exactly one subtable.
void symbolicSingleCmap(const CheckedDocument& document, const Flavour& flavour,
                        RuleOutcome& outcome);

// Every code shown maps to Unicode: through the ToUnicode map, a glyph name of the Adobe Glyph
// List, or an Adobe character collection; PDF/A-1 also exempts the Identity-H and Identity-V
// CMaps.
void unicodeMapped(const CheckedDocument& document, const Flavour& flavour, RuleOutcome& outcome);
// No code shown maps through the ToUnicode map to U+0000, U+FEFF or U+FFFE.
void unicodeValues(const CheckedDocument& document, const Flavour& flavour, RuleOutcome& outcome);
// No code of the set `codes` of a font use (codes shown without an alternative text of some
// kind) maps through the font's ToUnicode map to a private use character.
void noPrivateUse(const CheckedDocument& document, std::set<std::uint32_t> FontUse::*codes,
                  RuleOutcome& outcome);

} // namespace pelorin::validator::FontChecks
