#pragma once

#include "validator/CMapFile.h"

#include <qpdf/QPDFObjectHandle.hh>

#include <cstdint>
#include <string_view>
#include <vector>

namespace pelorin::validator {

// How the strings that show text with a font split into character codes (ISO 32000-1, 9.7.6.2):
// a simple font's codes are one byte; a Type 0 font's are matched against the codespace ranges
// of its CMap, one byte at a time, up to four.
class CodeSpace {
public:
    // One code read from a string: its bytes as a number, and whether they match a codespace
    // range. Bytes that match none, an incomplete code at the end of a string among them, select
    // CID 0 (ISO 32000-1, 9.7.6.3).
    struct Code {
        std::uint32_t value = 0;
        bool matched = true;
    };

    explicit CodeSpace(std::vector<CMapFile::CodespaceRange> ranges, bool known = true);

    // The code space of a font: one byte for a simple font; two for the Identity-H and
    // Identity-V CMaps; the ranges of an embedded CMap with those of the CMap it builds on. The
    // ranges of the other predefined CMaps are not in the file: their codes are read as two
    // bytes, the code space is not known, and bytes left over are not judged.
    static CodeSpace of(QPDFObjectHandle font);

    // Whether the ranges are the font's own, so that bytes matching none of them are an error.
    bool known() const { return known_; }

    // The codes of a string, in order. Bytes that match no range are read as one code as long
    // as the shortest range that their first byte starts, else the shortest range.
    std::vector<Code> codes(std::string_view bytes) const;

private:
    std::vector<CMapFile::CodespaceRange> ranges_;
    bool known_;
};

} // namespace pelorin::validator
