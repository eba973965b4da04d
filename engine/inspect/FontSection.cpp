#include "engine/inspect/FontSection.h"

#include "engine/inspect/ContentIds.h"
#include "engine/inspect/FontFacts.h"
#include "engine/inspect/GlyphNames.h"
#include "engine/inspect/Numbers.h"
#include "engine/inspect/ObjectValues.h"
#include "engine/inspect/UnlessDamaged.h"

#include <qpdf/QPDF.hh>

#include <algorithm>
#include <optional>

namespace pelorin::engine {

namespace {

constexpr std::size_t noUse = static_cast<std::size_t>(-1);

// Text that a code gives when a reader extracts it; empty when it cannot be read.
std::string presentText(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        const auto after = i + 2 < text.size() ? static_cast<unsigned char>(text[i + 2]) : 0;
        const bool control =
            byte < 0x20 || byte == 0x7F || (byte == 0xC2 && next >= 0x80 && next < 0xA0);
        const bool replacement = byte == 0xEF && next == 0xBF && after == 0xBD;
        if (control || replacement) {
            return {};
        }
    }
    return text;
}

std::string codeText(int bytes, std::uint32_t code) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    for (int shift = 8 * bytes - 4; shift >= 0; shift -= 4) {
        text += digits[(code >> shift) & 0x0F];
    }
    return text;
}

std::string characterCount(std::size_t count) {
    return Numbers::integer(static_cast<std::int64_t>(count)) +
           (count == 1 ? " character code" : " character codes");
}

std::string reasonOf(bool embedded, std::size_t unresolved) {
    std::string reason = embedded ? "The font is embedded. "
                                  : "The font is not embedded, so readers show its text in a "
                                    "font of their own. ";
    if (unresolved == 0) {
        return reason + "Every character it draws has Unicode text.";
    }
    return reason + characterCount(unresolved) +
           (unresolved == 1 ? " it draws has" : " it draws have") +
           " no Unicode text, so assistive technology cannot read them.";
}

// A proposal for a code without text, from what the font says about its glyphs.
std::optional<RecoveredUnicode> proposalFor(const FontFacts& facts, int bytes, std::uint32_t code) {
    if (facts.composite || bytes != 1) {
        return std::nullopt;
    }
    if (const auto name = facts.differences.find(code); name != facts.differences.end()) {
        auto text = GlyphNames::unicodeOf(name->second);
        if (text.empty()) {
            return std::nullopt;
        }
        return RecoveredUnicode{codeText(bytes, code), std::move(text),
                                "Glyph name " + name->second};
    }
    auto text = GlyphNames::fromEncoding(facts.baseEncoding, code);
    if (text.empty()) {
        return std::nullopt;
    }
    return RecoveredUnicode{codeText(bytes, code), std::move(text),
                            "The font's " + facts.baseEncoding};
}

} // namespace

std::size_t FontSection::useOf(const PageContent& content, const TextRun& run) {
    if (run.font < 0 || static_cast<std::size_t>(run.font) >= content.fonts.size()) {
        return noUse;
    }
    const auto& font = content.fonts[static_cast<std::size_t>(run.font)];
    return useFor(ContentIds::font(font.ref, run.op, font.resourceName), font, run.op,
                  content.pageIndex, QPDFObjectHandle::newNull());
}

std::size_t FontSection::useFor(std::string id, const ContentFont& font,
                                const OperatorRef& selectedIn, std::size_t pageIndex,
                                QPDFObjectHandle dictionary) {
    auto [found, added] = index_.try_emplace(id, uses_.size());
    if (added) {
        uses_.push_back({std::move(id), font, selectedIn, pageIndex, {}, {}, dictionary});
    }
    return found->second;
}

void FontSection::addAppearance(const AppearanceFont& selected, std::int64_t pageNumber,
                                std::size_t pageIndex) {
    QPDFObjectHandle dictionary = selected.dictionary;
    const ContentFont font{ObjectValues::reference(dictionary),
                           ObjectValues::name(ObjectValues::member(dictionary, "/BaseFont")),
                           selected.resourceName};
    const auto use = useFor(ContentIds::font(font.ref, selected.selectedIn, font.resourceName),
                            font, selected.selectedIn, pageIndex, selected.dictionary);
    uses_[use].pages.insert(pageNumber);
}

void FontSection::add(const CollectedPage& page) {
    const auto& content = page.content;
    std::vector<std::size_t> runUse(content.runs.size(), noUse);
    for (std::size_t r = 0; r < content.runs.size(); ++r) {
        runUse[r] = useOf(content, content.runs[r]);
        if (runUse[r] != noUse) {
            uses_[runUse[r]].pages.insert(page.number);
        }
    }
    for (const auto& glyph : content.glyphs) {
        const auto run = static_cast<std::size_t>(glyph.run);
        if (glyph.run < 0 || run >= runUse.size() || runUse[run] == noUse) {
            continue;
        }
        const int bytes = std::clamp(glyph.codeBytes, 1, 4);
        uses_[runUse[run]].codes.try_emplace({bytes, glyph.code}, presentText(glyph.text));
    }
}

std::vector<PDFFont> FontSection::take() {
    std::vector<PDFFont> fonts;
    fonts.reserve(uses_.size());
    for (const auto& use : uses_) {
        fonts.push_back(fontOf(use));
    }
    return fonts;
}

PDFFont FontSection::fontOf(const Use& use) {
    const auto facts = unlessDamaged([&] {
        QPDFObjectHandle dictionary = use.dictionary;
        return readFontFacts(dictionary.isNull()
                                 ? findFontDictionary(pdf_, use.pageIndex, use.font, use.selectedIn)
                                 : dictionary);
    });
    const FontFacts known = facts.value_or(std::nullopt).value_or(FontFacts{});
    PDFFont font;
    font.id = use.id;
    font.name = !known.name.empty()      ? known.name
                : !use.font.name.empty() ? use.font.name
                                         : use.font.resourceName;
    font.subtype = known.subtype;
    font.embedded = known.embedded;
    font.encoding = known.encoding;
    font.pages.assign(use.pages.begin(), use.pages.end());
    font.editable = facts.has_value();
    font.hasUnicodeMap = known.hasUnicodeMap;
    std::vector<RecoveredUnicode> recovery;
    std::size_t unresolved = 0;
    for (const auto& [code, text] : use.codes) {
        font.codes.push_back({codeText(code.first, code.second), text});
        if (text.empty()) {
            ++unresolved;
            if (auto proposal = proposalFor(known, code.first, code.second)) {
                recovery.push_back(std::move(*proposal));
            }
        }
    }
    font.reason = reasonOf(font.embedded, unresolved);
    if (unresolved > 0) {
        const auto missing = unresolved - recovery.size();
        if (missing > 0) {
            font.recoveryReason =
                missing == 1 ? "1 character code has no glyph name or standard encoding that "
                               "tells its text. Compare it with its glyph on the page."
                             : characterCount(missing) +
                                   " have no glyph name or standard encoding that tells their "
                                   "text. Compare them with their glyphs on the page.";
        }
        font.recovery = std::move(recovery);
    }
    if (font.embedded) {
        font.embeddable = false;
        font.embedReason = "The font is already embedded.";
        return font;
    }
    const auto standard = known.composite ? std::nullopt : SubstituteFonts::standardName(font.name);
    font.embeddable = standard && substitutes_.find(*standard).has_value();
    if (!standard) {
        font.embedReason = "Only the 14 standard PDF fonts can be embedded, from an installed "
                           "font with the same metrics.";
    } else if (!*font.embeddable) {
        font.embedReason = "Embedding " + *standard +
                           " needs an installed font with the same "
                           "metrics, such as " +
                           std::string(SubstituteFonts::exampleFamily(*standard)) +
                           ", and none is installed.";
    }
    return font;
}

} // namespace pelorin::engine
