/*
 * Maps character codes of a PDF font to glyphs in its embedded font program and to the widths its
 * dictionary declares. Construction loads the program and any embedded CMap once; the queries then
 * combine these with entries read live from the font dictionary. A glyph query splits by subtype:
 * Type 0 codes go through a CID, while simple fonts use /Differences, a base encoding or the
 * program's own tables. An empty optional means the mapping could not be determined, while
 * `missingGlyph` means it was followed and found no glyph. Width queries need no program.
 */
#include "validator/EmbeddedFont.h"

#include "validator/PdfObjects.h"

#include <array>
#include <charconv>
#include <sstream>

namespace pelorin::validator {

namespace {

// Bit 3 of the descriptor's /Flags counting from 1, so the mask is 4; trueTypeGlyph tests it to
// choose between subtables.
constexpr long long symbolicFlag = 1 << 2;

// The Unicode values of the codes 128 to 255 of WinAnsiEncoding and MacRomanEncoding
// (ISO 32000-1, Annex D); 0 where the encoding has no character.
constexpr std::array<std::uint16_t, 128> winAnsiHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039,
    0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178, 0x00A0, 0x00A1, 0x00A2, 0x00A3,
    0x00A4, 0x00A5, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x00B9, 0x00BA, 0x00BB,
    0x00BC, 0x00BD, 0x00BE, 0x00BF, 0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF, 0x00D0, 0x00D1, 0x00D2, 0x00D3,
    0x00D4, 0x00D5, 0x00D6, 0x00D7, 0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF,
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7, 0x00E8, 0x00E9, 0x00EA, 0x00EB,
    0x00EC, 0x00ED, 0x00EE, 0x00EF, 0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF};

// Indexed by code minus 0x80, like the table above. No entry here is 0, so from 0x20 up only code
// 0x7F is without a character in this encoding.
constexpr std::array<std::uint16_t, 128> macRomanHigh = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3,
    0x00E5, 0x00E7, 0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3,
    0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, 0x2020, 0x00B0, 0x00A2, 0x00A3,
    0x00A7, 0x2022, 0x00B6, 0x00DF, 0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8,
    0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211, 0x220F, 0x03C0, 0x222B, 0x00AA,
    0x00BA, 0x03A9, 0x00E6, 0x00F8, 0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB,
    0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153, 0x2013, 0x2014, 0x201C, 0x201D,
    0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02,
    0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1, 0x00CB, 0x00C8, 0x00CD, 0x00CE,
    0x00CF, 0x00CC, 0x00D3, 0x00D4, 0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC,
    0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7};

// The bytes of a Type 3 glyph procedure read for its d0 or d1 operator, which comes first.
constexpr std::size_t maximumProcedurePrefix = 4096;

// A number token of a content stream ("12", "-0.5", "+.25"), read independently of the locale.
std::optional<double> pdfNumber(std::string_view token) {
    // from_chars would also take exponents, "inf" and "nan", which are not PDF numbers, so any
    // other character rejects the token first.
    if (token.empty() || token.find_first_not_of("+-.0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    // from_chars accepts a leading minus but not a plus.
    if (token.front() == '+') {
        token.remove_prefix(1);
    }
    double value = 0;
    auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    // The whole token must be consumed: "1.2.3" parses as 1.2 with ".3" left over and is therefore
    // no number.
    if (error != std::errc() || end != token.data() + token.size()) {
        return std::nullopt;
    }
    return value;
}

// Character codes past this in a CIDToGIDMap or /W array are not looked up: CIDs are 16 bits.
constexpr std::uint32_t maximumCid = 0xFFFF;

// A font without a /Subtype gives an empty string, which matches none of the subtypes compared
// here, so such a font takes the simple-font paths.
std::string subtypeOf(QPDFObjectHandle font) {
    return PdfObjects::nameAt(font, "/Subtype").value_or("");
}

std::optional<double> numberOf(QPDFObjectHandle object) {
    return object.isNumber() ? std::optional<double>(object.getNumericValue()) : std::nullopt;
}

// The Unicode value of a code of WinAnsiEncoding or MacRomanEncoding.
std::optional<std::uint32_t> latinUnicode(const std::optional<std::string>& encoding,
                                          std::uint32_t code) {
    const std::array<std::uint16_t, 128>* high = encoding == "WinAnsiEncoding"    ? &winAnsiHigh
                                                 : encoding == "MacRomanEncoding" ? &macRomanHigh
                                                                                  : nullptr;
    // Any other encoding name, or none at all, ends here, so callers see "unknown" rather than a
    // guessed character.
    if (!high || code < 0x20 || code > 0xFF) {
        return std::nullopt;
    }
    // Codes below 0x7F are taken as ASCII, 0x7F has no character, and the rest index the table:
    // 0x80 reads entry 0, which is 0x20AC in winAnsiHigh.
    std::uint32_t value = code < 0x7F ? code : code == 0x7F ? 0 : (*high)[code - 0x80];
    // WinAnsiEncoding maps its unused codes above 040 to the bullet (ISO 32000-1, D.2).
    if (value == 0 && high == &winAnsiHigh) {
        value = 0x2022;
    }
    return value == 0 ? std::nullopt : std::optional<std::uint32_t>(value);
}

// The Unicode value a uniXXXX glyph name stands for.
std::optional<std::uint32_t> unicodeOfName(const std::string& name) {
    // Only the exact form of "uni" and four uppercase hexadecimal digits is understood. "uni20AC"
    // accumulates 2, 32, 522, 8364 (0x20AC); a name such as "Euro" gives nothing.
    if (name.size() != 7 || !name.starts_with("uni")) {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    for (char c : name.substr(3)) {
        int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (digit < 0) {
            return std::nullopt;
        }
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return value;
}

// Turns glyph 0, the program's answer for a failed lookup, into `missingGlyph`. selectsNotdef
// relies on this when it compares a simple font's result with that constant.
std::optional<unsigned> found(unsigned glyph) {
    return glyph == 0 ? EmbeddedFont::missingGlyph : glyph;
}

// The width /W of a CIDFont gives a CID: [c [w1 w2 ...]] and [cfirst clast w] entries.
std::optional<double> widthInW(QPDFObjectHandle widths, std::uint32_t cid) {
    // Walks the entries in order and stops at the first that covers the CID. With [1 [500 600] 10
    // 20 700], CID 2 has index 1 in the inner array and gets 600; CID 15 skips that entry by two
    // items, falls within 10 to 20 and gets 700. A malformed entry ends the search, because the
    // start of the next one is then unknown.
    std::vector<QPDFObjectHandle> items =
        widths.isArray() ? widths.getArrayAsVector() : std::vector<QPDFObjectHandle>{};
    for (std::size_t at = 0; at + 1 < items.size();) {
        std::optional<double> first = numberOf(items[at]);
        if (!first) {
            return std::nullopt;
        }
        if (items[at + 1].isArray()) {
            // The subtraction is done in double, so a CID below the entry's first one gives a
            // negative index instead of wrapping around as unsigned arithmetic would.
            double index = cid - *first;
            if (index >= 0 && index < items[at + 1].getArrayNItems()) {
                return numberOf(items[at + 1].getArrayItem(static_cast<int>(index)));
            }
            at += 2;
            continue;
        }
        std::optional<double> last = numberOf(items[at + 1]);
        if (!last || at + 2 >= items.size()) {
            return std::nullopt;
        }
        if (cid >= *first && cid <= *last) {
            return numberOf(items[at + 2]);
        }
        at += 3;
    }
    return std::nullopt;
}

} // namespace

EmbeddedFont::EmbeddedFont(QPDFObjectHandle font) : font_(font) {
    QPDFObjectHandle stream = programStream(font);
    // Set from the stream's presence alone, so a font whose program cannot be decoded or read
    // still counts as embedded while `program_` stays empty.
    embedded_ = stream.isStream();
    if (std::optional<std::string> data = PdfObjects::streamData(stream)) {
        program_ = FontProgram::read(std::move(*data));
    }
    QPDFObjectHandle encoding = PdfObjects::get(font, "/Encoding");
    // Only a CMap written as a stream is parsed here; a CMap given by name is left in the
    // dictionary for cidOf to look at.
    if (subtypeOf(font) == "Type0" && encoding.isStream()) {
        if (std::optional<std::string> data = PdfObjects::streamData(encoding)) {
            encoding_.emplace(*data);
        }
    }
}

QPDFObjectHandle EmbeddedFont::descendant(QPDFObjectHandle font) {
    QPDFObjectHandle descendants = PdfObjects::get(font, "/DescendantFonts");
    // Only the first descendant is used. Returning the font itself otherwise lets callers handle
    // simple and composite fonts alike.
    if (descendants.isArray() && descendants.getArrayNItems() > 0) {
        return descendants.getArrayItem(0);
    }
    return font;
}

QPDFObjectHandle EmbeddedFont::descriptorOf(QPDFObjectHandle font) {
    return PdfObjects::get(descendant(font), "/FontDescriptor");
}

QPDFObjectHandle EmbeddedFont::programStream(QPDFObjectHandle font) {
    QPDFObjectHandle descriptor = descriptorOf(font);
    // The first key that holds a stream wins; an entry of another type is passed over rather than
    // ending the search.
    for (std::string_view key : {"/FontFile", "/FontFile2", "/FontFile3"}) {
        QPDFObjectHandle program = PdfObjects::get(descriptor, key);
        if (program.isStream()) {
            return program;
        }
    }
    return QPDFObjectHandle::newNull();
}

std::optional<std::string> EmbeddedFont::baseEncoding() const {
    QPDFObjectHandle encoding = PdfObjects::get(font_, "/Encoding");
    // An /Encoding that is a name is the answer itself; otherwise it is treated as a dictionary
    // that may hold /BaseEncoding.
    std::optional<std::string> name = PdfObjects::name(encoding);
    return name ? name : PdfObjects::nameAt(encoding, "/BaseEncoding");
}

std::optional<std::string> EmbeddedFont::differenceOf(std::uint32_t code) const {
    return differenceOf(font_, code);
}

std::optional<unsigned> EmbeddedFont::glyphOf(std::uint32_t code) const {
    // This check also covers simpleGlyph and trueTypeGlyph, which dereference `program_` without
    // testing it. A new caller of either must make sure of a program first.
    if (!program_) {
        return std::nullopt;
    }
    if (subtypeOf(font_) == "Type0") {
        std::optional<std::uint32_t> cid = cidOf(code);
        return cid ? cidGlyph(*cid) : std::nullopt;
    }
    return code > 0xFF ? std::nullopt : simpleGlyph(code);
}

std::optional<std::uint32_t> EmbeddedFont::cidOf(std::uint32_t code) const {
    std::optional<std::string> cmap =
        encoding_ ? encoding_->baseCMap() : PdfObjects::nameAt(font_, "/Encoding");
    // An embedded CMap's own mapping takes precedence; the code stands for itself only if that
    // CMap has none and builds on an Identity CMap.
    if (encoding_) {
        if (std::optional<std::uint32_t> cid = encoding_->cidOf(code)) {
            return cid;
        }
    }
    return cmap == "Identity-H" || cmap == "Identity-V" ? std::optional(code) : std::nullopt;
}

std::optional<unsigned> EmbeddedFont::cidGlyph(std::uint32_t cid) const {
    QPDFObjectHandle cidFont = descendant(font_);
    QPDFObjectHandle map = PdfObjects::get(cidFont, "/CIDToGIDMap");
    // The map applies only to a CIDFontType2 font that has it as a stream; in the other cases the
    // CID serves as the glyph number.
    if (subtypeOf(cidFont) != "CIDFontType2" || !map.isStream() || cid > maximumCid) {
        return cid;
    }
    std::optional<std::string> data = PdfObjects::streamData(map);
    // Each CID owns two bytes, high byte first: CID 5 reads bytes 10 and 11, and 0x01 0x2C gives
    // glyph 300. A CID whose pair is not wholly inside the data has no glyph.
    std::size_t at = 2 * static_cast<std::size_t>(cid);
    if (!data || at + 1 >= data->size()) {
        return missingGlyph;
    }
    return static_cast<unsigned>((static_cast<unsigned char>((*data)[at]) << 8) |
                                 static_cast<unsigned char>((*data)[at + 1]));
}

bool EmbeddedFont::selectsNotdef(std::uint32_t code) const {
    if (subtypeOf(font_) == "Type0") {
        std::optional<unsigned> glyph = glyphOf(code);
        // Dereferencing `program_` is sound here because glyphOf yields a value only when there is
        // a program. An undetermined mapping counts as not selecting .notdef.
        return glyph && (*glyph == 0 || !program_->hasGlyph(*glyph));
    }
    if (code > 0xFF) {
        return false;
    }
    // A /Differences entry settles the question by name alone, before the base encoding and
    // without asking whether the program has that glyph.
    if (std::optional<std::string> name = differenceOf(code)) {
        return *name == ".notdef";
    }
    if (baseEncoding()) {
        return code < 0x20;
    }
    // Reached only without a /Differences entry or a base encoding. An empty result compares
    // unequal to `missingGlyph`, so an unknown mapping gives false.
    return glyphOf(code) == missingGlyph;
}

std::set<std::uint32_t> EmbeddedFont::drawnCids() const {
    std::set<std::uint32_t> cids;
    if (!program_) {
        return cids;
    }
    QPDFObjectHandle map = PdfObjects::get(descendant(font_), "/CIDToGIDMap");
    std::optional<std::string> data = map.isStream() ? PdfObjects::streamData(map) : std::nullopt;
    // A readable map bounds the CIDs by its two-byte entries; otherwise the glyph count does,
    // since CIDs then normally equal glyph numbers.
    std::uint32_t count = data ? static_cast<std::uint32_t>(data->size() / 2)
                               : static_cast<std::uint32_t>(program_->glyphCount());
    for (std::uint32_t cid = 0; cid < count && cid <= maximumCid; ++cid) {
        std::optional<unsigned> glyph = cidGlyph(cid);
        if (glyph && program_->drawsOutline(*glyph)) {
            cids.insert(cid);
        }
    }
    return cids;
}

std::optional<std::uint32_t> EmbeddedFont::unicodeOf(std::uint32_t code) const {
    std::optional<std::string> name = differenceOf(code);
    // A /Differences name replaces the base encoding even when it is not of the uniXXXX form; the
    // result is then nothing, not the base encoding's character.
    return name ? unicodeOfName(*name) : latinUnicode(baseEncoding(), code);
}

// Type 1 and CFF programs: a glyph name from /Differences, a code of a Latin base encoding
// through the program's Unicode map, else the program's built-in encoding (ISO 32000-1,
// 9.6.6.2).
std::optional<unsigned> EmbeddedFont::simpleGlyph(std::uint32_t code) const {
    if (subtypeOf(font_) == "TrueType") {
        return trueTypeGlyph(code);
    }
    if (std::optional<std::string> name = differenceOf(code)) {
        return found(program_->glyphOfName(*name));
    }
    std::optional<std::string> base = baseEncoding();
    // With no base encoding the program's built-in encoding decides. An absent built-in table
    // leaves the mapping undetermined, whereas glyph 0 from it becomes `missingGlyph`.
    if (!base) {
        std::optional<unsigned> glyph = program_->glyphOfCode(
            FontProgram::builtInEncoding.first, FontProgram::builtInEncoding.second, code);
        return glyph ? found(*glyph) : std::nullopt;
    }
    std::optional<std::uint32_t> unicode = latinUnicode(base, code);
    return unicode ? found(program_->glyphOfUnicode(*unicode)) : std::nullopt;
}

// TrueType programs (ISO 32000-1, 9.6.6.4): a non-symbolic font looks its character up in the
// Microsoft Unicode (3,1) subtable; otherwise the Microsoft Symbol (3,0) subtable takes the
// code, or the code in the ranges 0xF000, 0xF100 and 0xF200; else the Macintosh Roman (1,0)
// subtable takes the code.
std::optional<unsigned> EmbeddedFont::trueTypeGlyph(std::uint32_t code) const {
    bool symbolic =
        (PdfObjects::integerAt(descriptorOf(font_), "/Flags").value_or(0) & symbolicFlag) != 0;
    // Looking up code 0 only probes whether the (3,1) subtable exists; the glyph it returns is
    // ignored. The dereference below relies on a value being present for every code once the
    // subtable is there. The (3,0) probe further down works the same way.
    if (!symbolic && program_->glyphOfCode(3, 1, 0)) {
        if (std::optional<std::uint32_t> unicode = unicodeOf(code)) {
            return found(*program_->glyphOfCode(3, 1, *unicode));
        }
        // A code that a Latin base encoding leaves without a character names no glyph.
        std::optional<std::string> base = baseEncoding();
        bool latin = base == "WinAnsiEncoding" || base == "MacRomanEncoding";
        // For example, code 0x10 in WinAnsiEncoding has no character and gives `missingGlyph`, but
        // a /Differences name that cannot be turned into Unicode leaves the answer open.
        return latin && !differenceOf(code) ? std::optional(missingGlyph) : std::nullopt;
    }
    if (program_->glyphOfCode(3, 0, 0)) {
        // The plain code is tried first, then the offset ranges: 0x41 is looked up as 0x41,
        // 0xF041, 0xF141 and 0xF241, and the first non-zero glyph wins. Once this subtable exists,
        // the Macintosh one is not consulted.
        for (std::uint32_t base : {0u, 0xF000u, 0xF100u, 0xF200u}) {
            if (unsigned glyph = *program_->glyphOfCode(3, 0, base + code); glyph != 0) {
                return glyph;
            }
        }
        return missingGlyph;
    }
    std::optional<unsigned> glyph = program_->glyphOfCode(1, 0, code);
    return glyph ? found(*glyph) : std::nullopt;
}

std::optional<double> EmbeddedFont::procedureWidth(std::uint32_t code) const {
    // The code reaches its procedure by name: /Differences gives the name, which is then the key
    // in /CharProcs.
    std::optional<std::string> name = code > 0xFF ? std::nullopt : differenceOf(code);
    QPDFObjectHandle procedures = PdfObjects::get(font_, "/CharProcs");
    std::optional<std::string> data =
        name ? PdfObjects::streamData(PdfObjects::get(procedures, "/" + *name)) : std::nullopt;
    if (!data) {
        return std::nullopt;
    }
    // The operands of the first operator: d0 takes wx wy, d1 takes wx wy llx lly urx ury.
    std::istringstream tokens(data->substr(0, maximumProcedurePrefix));
    std::vector<double> operands;
    std::string token;
    while (tokens >> token) {
        if (std::optional<double> number = pdfNumber(token)) {
            operands.push_back(*number);
            continue;
        }
        // Numbers pile up until the first other token, which must be d0 or d1 with enough
        // operands; anything else means no declared width.
        std::size_t count = token == "d0" ? 2 : token == "d1" ? 6 : 0;
        if (count == 0 || operands.size() < count) {
            return std::nullopt;
        }
        // The width is the first of the operator's own operands, counted back from the end: "500 0
        // 0 0 450 700 d1" has six, so index 0 gives 500.
        return operands[operands.size() - count];
    }
    return std::nullopt;
}

std::optional<double> EmbeddedFont::dictionaryWidth(std::uint32_t code) const {
    if (subtypeOf(font_) == "Type0") {
        std::optional<std::uint32_t> cid = cidOf(code);
        if (!cid) {
            return std::nullopt;
        }
        QPDFObjectHandle cidFont = descendant(font_);
        std::optional<double> width = widthInW(PdfObjects::get(cidFont, "/W"), *cid);
        // A CID that /W does not cover takes /DW, or 1000 when that is absent too, so a Type 0
        // code with a known CID always has a width.
        return width ? *width : numberOf(PdfObjects::get(cidFont, "/DW")).value_or(1000.0);
    }
    QPDFObjectHandle widths = PdfObjects::get(font_, "/Widths");
    std::optional<long long> first = PdfObjects::integerAt(font_, "/FirstChar");
    // /Widths starts at /FirstChar: with /FirstChar 32, code 65 reads entry 33. The bounds are
    // checked in signed 64-bit arithmetic before the index is narrowed to int.
    if (!widths.isArray() || !first || code < *first ||
        static_cast<long long>(code) - *first >= widths.getArrayNItems()) {
        return std::nullopt;
    }
    return numberOf(widths.getArrayItem(static_cast<int>(code - *first)));
}

std::optional<std::string> EmbeddedFont::differenceOf(QPDFObjectHandle font, std::uint32_t code) {
    QPDFObjectHandle differences =
        PdfObjects::get(PdfObjects::get(font, "/Encoding"), "/Differences");
    if (!differences.isArray()) {
        return std::nullopt;
    }
    std::optional<std::string> found;
    // Negative until the first integer appears, so names ahead of any starting code are ignored.
    long long at = -1;
    for (QPDFObjectHandle& item : differences.getArrayAsVector()) {
        if (item.isInteger()) {
            at = item.getIntValue();
        } else if (item.isName() && at >= 0) {
            // Each name takes the current code and advances it: in [65 /A /B 97 /a], code 66 gets
            // "B". The loop runs on after a match, so a later entry for the same code replaces an
            // earlier one.
            if (at++ == static_cast<long long>(code)) {
                found = item.getName().substr(1);
            }
        }
    }
    return found;
}

} // namespace pelorin::validator
