#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace pelorin {

// The text of a ToUnicode CMap stream (ISO 32000 9.10.3) that maps each character code
// (hexadecimal digits, codes of `bytes` bytes) to its text (UTF-8), written as a UTF-16BE
// hexadecimal string without a byte order mark, in bfchar blocks of at most 100 entries.
std::string toUnicodeCMap(const std::map<std::string, std::string>& mappings, std::size_t bytes);

// A code space range of a CMap: the lowest and the highest code, hexadecimal digits of equal
// length.
struct CodeSpaceRange {
    std::string low;
    std::string high;
};

// The same for codes of several lengths, which the ranges (of the font's encoding) tell apart.
std::string toUnicodeCMap(const std::map<std::string, std::string>& mappings,
                          const std::vector<CodeSpaceRange>& ranges);

} // namespace pelorin
