#pragma once

#include "validator/CheckedDocument.h"
#include "validator/EmbeddedFont.h"
#include "validator/Flavour.h"
#include "validator/Rule.h"

#include <cstdint>
#include <functional>
#include <string>

// Checks of font dictionaries, CIDFonts, CMaps, widths and .notdef references that PDF/UA and
// PDF/A state alike, with what their tables need to read fonts. Only fonts that content shows
// text with are checked. Where the parts differ, the flavour selects: PDF/A-1 reads
// ISO 19005-1 (PDF 1.4), the other parts and PDF/UA read ISO 32000.
namespace pelorin::validator::FontDictionaryChecks {

// Whether the CMap name is one that ISO 32000 predefines, which need not be embedded.
bool isPredefinedCMap(const std::string& name);
// The /Subtype of a font dictionary; empty when it has none.
std::string subtypeOf(QPDFObjectHandle font);

// Calls `visit` for every font that content shows text with.
void forEachFont(const CheckedDocument& document,
                 const std::function<void(const FontUse&, QPDFObjectHandle)>& visit);
// Calls `visit` for every character code shown with a font used for rendering whose program is
// embedded (Type 3 fonts have none), with the font and its program.
void forEachRenderedCode(
    const CheckedDocument& document,
    const std::function<void(const FontUse&, const EmbeddedFont&, std::uint32_t)>& visit);

// The CIDSystemInfo of a Type 0 font's CIDFont agrees with that of its embedded CMap: the same
// Registry and Ordering and, except in PDF/A-1, a Supplement no higher than the CMap's.
void cidSystemInfo(const CheckedDocument& document, const Flavour& flavour, RuleOutcome& outcome);
// A Type 2 CIDFont has a CIDToGIDMap stream or the name Identity: when it is embedded, and in
// PDF/A-1 when it is used for rendering.
void cidToGidMap(const CheckedDocument& document, const Flavour& flavour, RuleOutcome& outcome);
// The CMap of a Type 0 font is embedded or predefined; PDF/A-1 accepts only Identity-H and
// Identity-V without embedding.
void cmapEmbedded(const CheckedDocument& document, const Flavour& flavour, RuleOutcome& outcome);
// An embedded CMap's WMode agrees with the writing mode of its program.
void cmapWritingMode(const CheckedDocument& document, const Flavour& flavour, RuleOutcome& outcome);
// An embedded CMap builds (usecmap) only on a predefined CMap.
void cmapReferences(const CheckedDocument& document, const Flavour& flavour, RuleOutcome& outcome);
// The width of each glyph shown for rendering agrees within one unit with its program.
void widthsConsistent(const CheckedDocument& document, const Flavour& flavour,
                      RuleOutcome& outcome);
// No text showing operator selects the .notdef glyph.
void noNotdef(const CheckedDocument& document, const Flavour& flavour, RuleOutcome& outcome);

} // namespace pelorin::validator::FontDictionaryChecks
