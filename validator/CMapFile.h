#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelorin::validator {

// The parts of a CMap program (an embedded /Encoding CMap or a /ToUnicode map) that the font
// rules read: its writing mode, the CMap it builds on (usecmap), and its bfchar and bfrange
// mappings. Parsing is bounded and never fails; what cannot be read is left out.
class CMapFile {
public:
    static constexpr std::size_t maximumMappings = 200'000;

    explicit CMapFile(const std::string& data);

    std::optional<long long> writingMode() const { return writingMode_; }
    std::optional<std::string> baseCMap() const { return baseCMap_; }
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

    void read(const std::string& data);

    std::optional<long long> writingMode_;
    std::optional<std::string> baseCMap_;
    std::vector<Mapping> mappings_;
};

} // namespace pelorin::validator
