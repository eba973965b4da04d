#include "engine/repair/FontEmbedding.h"

#include "core/base/LocalError.h"
#include "engine/inspect/FontFacts.h"
#include "engine/inspect/GlyphNames.h"
#include "engine/inspect/SubstituteFonts.h"
#include "engine/repair/AfmMetrics.h"
#include "engine/repair/FontDictionaries.h"
#include "engine/repair/Type1Program.h"

#include <qpdf/QPDF.hh>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace pelorin::engine {

namespace {

constexpr std::uintmax_t maximumFontFileBytes = 32 * 1024 * 1024;

const std::string unknownFont = "The draft embeds a font that this PDF does not have.";

std::string quoted(const PDFFont& font) {
    return "\"" + (font.name.empty() ? font.id : font.name) + "\"";
}

[[noreturn]] void refuse(const PDFFont& font, const std::string& why) {
    throw LocalError("The font " + quoted(font) + " cannot be embedded: " + why);
}

std::optional<std::string> readFile(const std::filesystem::path& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error || size == 0 || size > maximumFontFileBytes) {
        return std::nullopt;
    }
    std::ifstream file(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return file.good() || file.eof() ? std::optional(bytes) : std::nullopt;
}

QPDFObjectHandle numberObject(double value) {
    return QPDFObjectHandle::newReal(value, 3, true);
}

bool symbolic(const std::string& standard) {
    return standard == "Symbol" || standard == "ZapfDingbats";
}

// The widths of codes 0 to 255 by the font's encoding: a /Differences name by name, a code of
// a named base encoding of a Latin font through its Unicode text, any other by the built-in
// encoding. Nothing for a code without a glyph.
std::map<int, double> widthsOf(const FontFacts& facts, const AfmMetrics& metrics,
                               const std::string& standard) {
    std::map<std::string, double> byText;
    for (const auto& [name, width] : metrics.widthByName) {
        byText.try_emplace(GlyphNames::unicodeOf(name), width);
    }
    std::map<int, double> widths;
    for (int code = 0; code < 256; ++code) {
        std::optional<double> width;
        if (const auto name = facts.differences.find(static_cast<std::uint32_t>(code));
            name != facts.differences.end()) {
            if (const auto found = metrics.widthByName.find(name->second);
                found != metrics.widthByName.end()) {
                width = found->second;
            }
        } else if (!facts.baseEncoding.empty() && !symbolic(standard)) {
            const auto text =
                GlyphNames::fromEncoding(facts.baseEncoding, static_cast<std::uint32_t>(code));
            if (const auto found = byText.find(text); !text.empty() && found != byText.end()) {
                width = found->second;
            }
        } else if (const auto found = metrics.widthByCode.find(code);
                   found != metrics.widthByCode.end()) {
            width = found->second;
        }
        if (width) {
            widths[code] = *width;
        }
    }
    return widths;
}

void addWidths(QPDFObjectHandle font, const std::map<int, double>& widths) {
    if (font.getKey("/Widths").isArray() || widths.empty()) {
        return;
    }
    const int first = widths.begin()->first;
    const int last = widths.rbegin()->first;
    auto array = QPDFObjectHandle::newArray();
    for (int code = first; code <= last; ++code) {
        const auto found = widths.find(code);
        array.appendItem(numberObject(found == widths.end() ? 0 : found->second));
    }
    font.replaceKey("/FirstChar", QPDFObjectHandle::newInteger(first));
    font.replaceKey("/LastChar", QPDFObjectHandle::newInteger(last));
    font.replaceKey("/Widths", array);
}

// The font's descriptor, made or completed from the metrics; what it already says is kept.
QPDFObjectHandle descriptorOf(QPDF& document, QPDFObjectHandle font, const AfmMetrics& metrics,
                              const std::string& standard) {
    auto descriptor = font.getKey("/FontDescriptor");
    if (!descriptor.isDictionary()) {
        descriptor = document.makeIndirectObject(QPDFObjectHandle::newDictionary());
        font.replaceKey("/FontDescriptor", descriptor);
    }
    int flags = symbolic(standard) ? 4 : 32;
    flags |= metrics.fixedPitch ? 1 : 0;
    flags |= standard.starts_with("Times") ? 2 : 0;
    flags |= metrics.italicAngle != 0 ? 64 : 0;
    const auto fill = [&descriptor](const std::string& key, QPDFObjectHandle value) {
        if (!descriptor.hasKey(key)) {
            descriptor.replaceKey(key, value);
        }
    };
    fill("/Type", QPDFObjectHandle::newName("/FontDescriptor"));
    fill("/FontName", font.getKey("/BaseFont"));
    fill("/Flags", QPDFObjectHandle::newInteger(flags));
    fill("/FontBBox", QPDFObjectHandle::newArray(
                          {numberObject(metrics.bbox[0]), numberObject(metrics.bbox[1]),
                           numberObject(metrics.bbox[2]), numberObject(metrics.bbox[3])}));
    fill("/ItalicAngle", numberObject(metrics.italicAngle));
    fill("/Ascent", numberObject(metrics.ascent));
    fill("/Descent", numberObject(metrics.descent));
    fill("/CapHeight", numberObject(metrics.capHeight));
    fill("/StemV", numberObject(metrics.stemV));
    return descriptor;
}

class Embedder {
public:
    Embedder(QPDF& document, SubstituteFonts& substitutes)
        : document_(document), substitutes_(substitutes) {}

    void embed(const PDFFont& record) {
        if (record.embedded) {
            refuse(record, "it is embedded already.");
        }
        const auto standard = SubstituteFonts::standardName(record.name);
        auto font = fontDictionaryOf(document_, record.id);
        const auto facts = readFontFacts(font);
        if (!standard || !facts || (facts->subtype != "Type1" && facts->subtype != "TrueType")) {
            refuse(record, "no installed font has the same metrics.");
        }
        const auto type1 = substitutes_.find(*standard, ".t1");
        const auto afm = type1 ? readFile(std::filesystem::path(*type1).replace_extension(".afm"))
                               : std::nullopt;
        const auto metrics = afm ? AfmMetrics::parse(*afm) : std::nullopt;
        if (!metrics) {
            refuse(record, "no installed font has the same metrics.");
        }
        const auto stream = facts->subtype == "Type1" ? type1Stream(record, *type1)
                                                      : trueTypeStream(record, *standard);
        addWidths(font, widthsOf(*facts, *metrics, *standard));
        descriptorOf(document_, font, *metrics, *standard)
            .replaceKey(facts->subtype == "Type1" ? "/FontFile" : "/FontFile2", stream);
    }

private:
    QPDFObjectHandle type1Stream(const PDFFont& record, const std::filesystem::path& path) {
        const auto file = readFile(path);
        const auto program = file ? Type1Program::split(*file) : std::nullopt;
        if (!program) {
            refuse(record, "the installed font with the same metrics cannot be read.");
        }
        auto stream = QPDFObjectHandle::newStream(&document_, program->data);
        auto dictionary = stream.getDict();
        dictionary.replaceKey("/Length1", integer(program->length1));
        dictionary.replaceKey("/Length2", integer(program->length2));
        dictionary.replaceKey("/Length3", integer(program->length3));
        return stream;
    }

    QPDFObjectHandle trueTypeStream(const PDFFont& record, const std::string& standard) {
        const auto path = substitutes_.find(standard, ".ttf");
        const auto file = path ? readFile(*path) : std::nullopt;
        if (!file) {
            refuse(record, "no installed TrueType font has the same metrics.");
        }
        auto stream = QPDFObjectHandle::newStream(&document_, *file);
        stream.getDict().replaceKey("/Length1", integer(file->size()));
        return stream;
    }

    static QPDFObjectHandle integer(std::size_t value) {
        return QPDFObjectHandle::newInteger(static_cast<long long>(value));
    }

    QPDF& document_;
    SubstituteFonts& substitutes_;
};

} // namespace

void FontEmbedding::apply(QPDF& document, SubstituteFonts& substitutes,
                          const std::optional<std::vector<PDFFont>>& fonts,
                          const std::vector<std::string>& ids) {
    if (ids.empty()) {
        return;
    }
    if (!fonts) {
        throw LocalError(unknownFont);
    }
    Embedder embedder(document, substitutes);
    for (const auto& id : ids) {
        const auto font = std::ranges::find(*fonts, id, &PDFFont::id);
        if (font == fonts->end()) {
            throw LocalError(unknownFont);
        }
        embedder.embed(*font);
    }
}

} // namespace pelorin::engine
