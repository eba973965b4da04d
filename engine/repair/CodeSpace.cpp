/*
 * Works out which code space ranges a font's ToUnicode CMap should declare, as pairs of upper-case
 * hex strings. codeSpaceOf first rejects codes that are not plain hex, then answers directly when
 * they all have one length. For mixed lengths it takes the ranges that rangesOfCMap finds in the
 * embedded encoding, or has rangesOfCodes derive them from the codes. Either result must pass
 * unambiguous before it is returned.
 */
#include "engine/repair/CodeSpace.h"

#include "engine/inspect/ObjectValues.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace pelorin::engine {

namespace {

constexpr std::size_t maximumCMapBytes = 1 << 20;
constexpr std::size_t maximumRanges = 1000;

// Accepts 2, 4, 6 or 8 digits, that is, codes of one to four whole bytes. The byte-by-byte steps
// below take two digits at a time and rely on the even count.
bool isHex(const std::string& digits) {
    return !digits.empty() && digits.size() % 2 == 0 && digits.size() <= 8 &&
           std::ranges::all_of(digits, [](char c) { return std::isxdigit(c) != 0; });
}

// Ranges are compared as strings, which matches their numeric order only in one letter case: "B0"
// sorts before "a0" although it is the larger value.
std::string upper(std::string digits) {
    std::ranges::transform(digits, digits.begin(),
                           [](char c) { return static_cast<char>(std::toupper(c)); });
    return digits;
}

// The code space ranges of an embedded CMap's begincodespacerange blocks; empty when it has
// none or one that cannot be read.
std::vector<CodeSpaceRange> rangesOfCMap(const std::string& text) {
    std::vector<CodeSpaceRange> ranges;
    // "<00> <80> <8140> <9ffc>" inside a block gives the ranges 00 to 80 and 8140 to 9FFC. One
    // malformed block discards the ranges of the earlier ones too, so that codeSpaceOf falls back
    // to the codes instead of using half a code space.
    for (auto block = text.find("begincodespacerange"); block != std::string::npos;
         block = text.find("begincodespacerange", block + 1)) {
        const auto end = text.find("endcodespacerange", block);
        if (end == std::string::npos) {
            return {};
        }
        std::vector<std::string> codes;
        // When no '<' is left, find gives npos, which is larger than end and so ends the loop as
        // well.
        for (auto open = text.find('<', block); open < end; open = text.find('<', open + 1)) {
            const auto close = text.find('>', open);
            if (close == std::string::npos || close > end) {
                return {};
            }
            codes.push_back(upper(text.substr(open + 1, close - open - 1)));
        }
        // Low and high ends come in pairs, so an odd count means that one end is missing.
        if (codes.size() % 2 != 0) {
            return {};
        }
        for (std::size_t at = 0; at < codes.size(); at += 2) {
            if (!isHex(codes[at]) || codes[at].size() != codes[at + 1].size()) {
                return {};
            }
            ranges.push_back({codes[at], codes[at + 1]});
        }
        if (ranges.size() > maximumRanges) {
            return {};
        }
    }
    return ranges;
}

// For each length, the range its codes span byte by byte.
std::vector<CodeSpaceRange> rangesOfCodes(const std::vector<UnicodeMapping>& codes) {
    std::map<std::size_t, CodeSpaceRange> byLength;
    for (const auto& code : codes) {
        const auto digits = upper(code.code);
        // The first code of a length is both ends of its range; later ones widen it one byte at a
        // time. 8140 and 8210 therefore give 8110 to 8240, not 8140 to 8210, since a code space
        // range bounds each byte separately.
        auto [range, added] = byLength.try_emplace(digits.size(), CodeSpaceRange{digits, digits});
        for (std::size_t at = 0; !added && at < digits.size(); at += 2) {
            const auto pair = digits.substr(at, 2);
            range->second.low.replace(at, 2, std::min(range->second.low.substr(at, 2), pair));
            range->second.high.replace(at, 2, std::max(range->second.high.substr(at, 2), pair));
        }
    }
    std::vector<CodeSpaceRange> ranges;
    for (auto& [length, range] : byLength) {
        ranges.push_back(std::move(range));
    }
    return ranges;
}

// No first byte opens codes of two lengths.
bool unambiguous(const std::vector<CodeSpaceRange>& ranges) {
    // Compares first bytes as closed intervals: 00 to 80 and 8140 to 9FFC stay apart, while 00 to
    // 90 and 8140 to 9FFC share 81 to 90. Ranges of equal length may overlap, which also covers a
    // range compared with itself.
    for (const auto& one : ranges) {
        for (const auto& other : ranges) {
            if (one.low.size() != other.low.size() &&
                one.low.substr(0, 2) <= other.high.substr(0, 2) &&
                other.low.substr(0, 2) <= one.high.substr(0, 2)) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

std::optional<std::vector<CodeSpaceRange>> codeSpaceOf(QPDFObjectHandle font,
                                                       const std::vector<UnicodeMapping>& codes) {
    if (codes.empty() ||
        !std::ranges::all_of(codes, [](const auto& code) { return isHex(code.code); })) {
        return std::nullopt;
    }
    // Counted in hex digits, not bytes: codes such as "0041" have length 4 and get 0000 to FFFF.
    const auto length = codes.front().code.size();
    if (std::ranges::all_of(codes,
                            [length](const auto& code) { return code.code.size() == length; })) {
        return std::vector<CodeSpaceRange>{{std::string(length, '0'), std::string(length, 'F')}};
    }
    const auto encoding = ObjectValues::streamData(font.getKey("/Encoding"), maximumCMapBytes);
    auto ranges = encoding ? rangesOfCMap(*encoding) : std::vector<CodeSpaceRange>{};
    // Reached with no ranges when the encoding gave no stream data, or when its CMap has no usable
    // block.
    if (ranges.empty()) {
        ranges = rangesOfCodes(codes);
    }
    if (!unambiguous(ranges)) {
        return std::nullopt;
    }
    return ranges;
}

} // namespace pelorin::engine
