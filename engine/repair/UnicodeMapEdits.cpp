#include "engine/repair/UnicodeMapEdits.h"

#include "core/base/LocalError.h"
#include "engine/repair/ObjectReference.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QUtil.hh>

#include <algorithm>
#include <map>

namespace pelorin::engine {

namespace {

const std::string unknownFont = "The draft maps characters of a font that this PDF does not have "
                                "or whose map cannot be rewritten.";
const std::string unknownCode = "The draft maps a character code that the font does not use.";

// The text as UTF-16BE hexadecimal, without a byte order mark.
std::string utf16Hex(const std::string& text) {
    return QUtil::hex_encode(QUtil::utf8_to_utf16(text).substr(2));
}

void applyOne(QPDF& document, const PDFFont& font, const UnicodeMapEdit& edit) {
    const auto reference = parseReference(font.id);
    if (!reference || !font.editable || font.codes.empty()) {
        throw LocalError(unknownFont);
    }
    std::map<std::string, std::string> mappings;
    const auto bytes = font.codes.front().code.size() / 2;
    for (const auto& code : font.codes) {
        if (code.code.size() != bytes * 2) {
            throw LocalError(unknownFont);
        }
        if (!code.text.empty()) {
            mappings[code.code] = code.text;
        }
    }
    for (const auto& mapping : edit.mappings) {
        if (std::ranges::find(font.codes, mapping.code, &UnicodeMapping::code) ==
            font.codes.end()) {
            throw LocalError(unknownCode);
        }
        mappings[mapping.code] = mapping.text;
    }
    auto dictionary = document.getObject(*reference);
    if (!dictionary.isDictionary()) {
        throw LocalError(unknownFont);
    }
    dictionary.replaceKey("/ToUnicode", QPDFObjectHandle::newStream(
                                            &document, UnicodeMapEdits::cmap(mappings, bytes)));
}

} // namespace

std::string UnicodeMapEdits::cmap(const std::map<std::string, std::string>& mappings,
                                  std::size_t bytes) {
    const std::string low(bytes * 2, '0');
    const std::string high(bytes * 2, 'F');
    std::string text =
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n/CIDSystemInfo << "
        "/Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n/CMapName /Adobe-Identity-UCS "
        "def\n/CMapType 2 def\n1 begincodespacerange\n<" +
        low + "> <" + high + ">\nendcodespacerange\n";
    // At most 100 entries per block.
    auto entry = mappings.begin();
    while (entry != mappings.end()) {
        const auto count = std::min<std::size_t>(
            100, static_cast<std::size_t>(std::distance(entry, mappings.end())));
        text += std::to_string(count) + " beginbfchar\n";
        for (std::size_t i = 0; i < count; ++i, ++entry) {
            text += "<" + entry->first + "> <" + utf16Hex(entry->second) + ">\n";
        }
        text += "endbfchar\n";
    }
    text += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return text;
}

void UnicodeMapEdits::apply(QPDF& document, const std::optional<std::vector<PDFFont>>& fonts,
                            const std::vector<UnicodeMapEdit>& edits) {
    if (edits.empty()) {
        return;
    }
    if (!fonts) {
        throw LocalError(unknownFont);
    }
    for (const auto& edit : edits) {
        const auto font = std::ranges::find(*fonts, edit.fontID, &PDFFont::id);
        if (font == fonts->end()) {
            throw LocalError(unknownFont);
        }
        applyOne(document, *font, edit);
    }
}

} // namespace pelorin::engine
