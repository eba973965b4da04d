#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelorin::validator {

// The parts of a CMap program (an embedded /Encoding CMap or a /ToUnicode map) that the font
// rules read: its writing mode, the CMap it builds on (usecmap), its codespace ranges, its
// bfchar and bfrange mappings, and the largest CID its cidchar, cidrange, notdefchar and
// notdefrange mappings give a code. Parsing is bounded and never fails; what cannot be read is
// left out.
class CMapFile {
public:
    static constexpr std::size_t maximumMappings = 200'000;

    // A codespace range: its lowest and highest codes, as bytes of one length from 1 to 4.
    struct CodespaceRange {
        std::string low;
        std::string high;
    };

    explicit CMapFile(const std::string& data);

    std::optional<long long> writingMode() const { return writingMode_; }
    std::optional<std::string> baseCMap() const { return baseCMap_; }
    // The ranges of begincodespacerange, those whose bounds differ in length left out.
    const std::vector<CodespaceRange>& codespaceRanges() const { return codespaceRanges_; }
    // The CID a character code maps to through the cidchar and cidrange mappings.
    std::optional<std::uint32_t> cidOf(std::uint32_t code) const;
    // Nothing when the CMap maps no code to a CID.
    std::optional<long long> largestCid() const { return largestCid_; }
    // The UTF-16 value a character code maps to.
    std::optional<std::u16string> unicodeOf(std::uint32_t code) const;

    // Whether a UTF-16 value holds a code point of a private use area: U+E000 to U+F8FF, or
    // planes 15 and 16, whose high surrogates are 0xDB80 to 0xDBFF.
    static bool hasPrivateUse(std::u16string_view value);

private:
    struct Mapping {
        std::uint32_t first;
        std::uint32_t last;
        std::u16string start;               // the value of `first`; later codes count up
        std::vector<std::u16string> values; // when given one by one
    };

    struct CidRange {
        std::uint32_t first;
        std::uint32_t last;
        long long cid; // that of `first`; later codes count up
    };

    void read(const std::string& data);
    void addCids(std::uint32_t first, std::uint32_t last, long long cid, bool mapping);

    std::optional<long long> writingMode_;
    std::optional<std::string> baseCMap_;
    std::optional<long long> largestCid_;
    std::vector<CodespaceRange> codespaceRanges_;
    std::vector<Mapping> mappings_;
    std::vector<CidRange> cidRanges_;
};

} // namespace pelorin::validator
