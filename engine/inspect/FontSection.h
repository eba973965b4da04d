#pragma once

#include "core/model/PDFFont.h"
#include "engine/inspect/AppearanceFonts.h"
#include "engine/inspect/PageAnnotations.h"
#include "engine/inspect/SubstituteFonts.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

class QPDF;

namespace pelorin::engine {

// The fonts that draw text, in the order first used, each with the character codes it drew.
//
// Ids: ContentIds (the font dictionary's "<obj> <gen>"). Codes are written as upper-case
// hexadecimal, two digits per byte of the code ("41", "0041"), in ascending order, each with its
// present Unicode text: what the font's /ToUnicode or encoding gives it, empty when it gives
// nothing, U+FFFD or control characters (such a code cannot be read aloud). For codes without
// text, `recovery` proposes text from the glyph name of the font's /Differences, else from its
// named standard encoding; `recovery_reason` says why some got no proposal. A font is
// `editable` when its dictionary could be read, since a repair then can give it a /ToUnicode.
// A font that is not embedded is `embeddable` only when it is one of the 14 standard fonts and a
// font file with the same metrics is installed (SubstituteFonts); `embed_reason` says why not.
class FontSection {
public:
    FontSection(QPDF& pdf, SubstituteFonts& substitutes) : pdf_(pdf), substitutes_(substitutes) {}

    void add(const CollectedPage& page);
    // A font that an annotation's appearance on the page (`pageIndex`, 0-based) selects.
    void addAppearance(const AppearanceFont& selected, std::int64_t pageNumber,
                       std::size_t pageIndex);

    std::vector<PDFFont> take();

private:
    struct Use {
        std::string id;
        ContentFont font;
        OperatorRef selectedIn;
        std::size_t pageIndex = 0;
        std::set<std::int64_t> pages;
        std::map<std::pair<int, std::uint32_t>, std::string> codes; // (bytes, code) -> text
        QPDFObjectHandle dictionary; // known already (an appearance's font), else null
    };

    std::size_t useOf(const PageContent& content, const TextRun& run);
    std::size_t useFor(std::string id, const ContentFont& font, const OperatorRef& selectedIn,
                       std::size_t pageIndex, QPDFObjectHandle dictionary);
    PDFFont fontOf(const Use& use);

    QPDF& pdf_;
    SubstituteFonts& substitutes_;
    std::map<std::string, std::size_t> index_;
    std::vector<Use> uses_;
};

} // namespace pelorin::engine
