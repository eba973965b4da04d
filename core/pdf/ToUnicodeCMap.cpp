#include "core/pdf/ToUnicodeCMap.h"

#include <qpdf/QUtil.hh>

#include <algorithm>
#include <iterator>

namespace pelorin {

std::string toUnicodeCMap(const std::map<std::string, std::string>& mappings, std::size_t bytes) {
    const std::string low(bytes * 2, '0');
    const std::string high(bytes * 2, 'F');
    std::string text = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                       "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> "
                       "def\n/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                       "1 begincodespacerange\n<" +
                       low + "> <" + high + ">\nendcodespacerange\n";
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
