#include "core/pdf/ToUnicodeCMap.h"

#include <qpdf/QUtil.hh>

#include <algorithm>
#include <iterator>

namespace pelorin {

std::string toUnicodeCMap(const std::map<std::string, std::string>& mappings, std::size_t bytes) {
    return toUnicodeCMap(mappings, {{std::string(bytes * 2, '0'), std::string(bytes * 2, 'F')}});
}

std::string toUnicodeCMap(const std::map<std::string, std::string>& mappings,
                          const std::vector<CodeSpaceRange>& ranges) {
    std::string text = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                       "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> "
                       "def\n/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n";
    // A CMap block holds at most 100 entries.
    for (std::size_t first = 0; first < ranges.size(); first += 100) {
        const auto last = std::min(ranges.size(), first + 100);
        text += std::to_string(last - first) + " begincodespacerange\n";
        for (auto range = first; range < last; ++range) {
            text += "<" + ranges[range].low + "> <" + ranges[range].high + ">\n";
        }
        text += "endcodespacerange\n";
    }
    auto entry = mappings.begin();
    while (entry != mappings.end()) {
        const auto count = std::min<std::size_t>(
            100, static_cast<std::size_t>(std::distance(entry, mappings.end())));
        text += std::to_string(count) + " beginbfchar\n";
        for (std::size_t i = 0; i < count; ++i, ++entry) {
            // utf8_to_utf16 opens with a byte order mark, which a ToUnicode string leaves out.
            text += "<" + entry->first + "> <" +
                    QUtil::hex_encode(QUtil::utf8_to_utf16(entry->second).substr(2)) + ">\n";
        }
        text += "endbfchar\n";
    }
    text += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return text;
}

} // namespace pelorin
