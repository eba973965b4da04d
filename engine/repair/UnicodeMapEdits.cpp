/*
 * Gives each edited font a new /ToUnicode stream. apply looks up the edit's font in the list read
 * beforehand; applyOne then finds its dictionary and code ranges, lays the edit's texts over the
 * present ones and replaces the key. Edits run in order and a refusal throws, so fonts handled
 * earlier already hold their new maps by then.
 */
#include "engine/repair/UnicodeMapEdits.h"

#include "core/base/LocalError.h"
#include "core/pdf/ToUnicodeCMap.h"
#include "engine/repair/CodeSpace.h"
#include "engine/repair/FontDictionaries.h"

#include <qpdf/QPDF.hh>

#include <algorithm>
#include <map>

namespace pelorin::engine {

namespace {

const std::string unknownFont = "The draft maps characters of a font that this PDF does not have "
                                "or whose map cannot be rewritten.";
const std::string unknownCode = "The draft maps a character code that the font does not use.";

void applyOne(QPDF& document, const PDFFont& font, const UnicodeMapEdit& edit) {
    auto dictionary = fontDictionaryOf(document, font.id);
    if (dictionary.isNull() || !font.editable) {
        throw LocalError(unknownFont);
    }
    const auto ranges = codeSpaceOf(dictionary, font.codes);
    if (!ranges) {
        throw LocalError(unknownFont);
    }
    std::map<std::string, std::string> mappings;
    // Codes without text get no entry. The edit is written second and so wins: a code read as A
    // and edited to B ends as B.
    for (const auto& code : font.codes) {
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
    dictionary.replaceKey("/ToUnicode",
                          QPDFObjectHandle::newStream(&document, toUnicodeCMap(mappings, *ranges)));
}

} // namespace

void UnicodeMapEdits::apply(QPDF& document, const std::optional<std::vector<PDFFont>>& fonts,
                            const std::vector<UnicodeMapEdit>& edits) {
    // Tested before the fonts, so a document whose fonts could not be read still passes when there
    // is nothing to edit.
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
