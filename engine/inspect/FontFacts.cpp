#include "engine/inspect/FontFacts.h"

#include "engine/inspect/ObjectValues.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <charconv>

namespace pelorin::engine {

namespace {

constexpr int maxDifferences = 4096;

bool hasFontFile(QPDFObjectHandle font) {
    auto descriptor = font.getKey("/FontDescriptor");
    return descriptor.isDictionary() && (descriptor.getKey("/FontFile").isStream() ||
                                         descriptor.getKey("/FontFile2").isStream() ||
                                         descriptor.getKey("/FontFile3").isStream());
}

constexpr long long forceBoldFlag = 1LL << 18; // bit 19 of /Flags
constexpr long long fixedPitchFlag = 1;        // bit 1 of /Flags

std::optional<double> numberIn(QPDFObjectHandle dictionary, const std::string& key) {
    auto value = dictionary.getKey(key);
    double number = 0;
    return value.getValueAsNumber(number) ? std::optional(number) : std::nullopt;
}

void readWeight(FontFacts& facts, QPDFObjectHandle font) {
    auto descriptor = font.getKey("/FontDescriptor");
    if (!descriptor.isDictionary()) {
        return;
    }
    facts.fontWeight = numberIn(descriptor, "/FontWeight");
    facts.stemV = numberIn(descriptor, "/StemV");
    long long flags = 0;
    const bool hasFlags = descriptor.getKey("/Flags").getValueAsInt(flags);
    facts.forceBold = hasFlags && (flags & forceBoldFlag);
    facts.fixedPitch = hasFlags && (flags & fixedPitchFlag);
}

std::map<std::uint32_t, std::string> differencesOf(QPDFObjectHandle list) {
    std::map<std::uint32_t, std::string> names;
    if (!list.isArray()) {
        return names;
    }
    long long code = 0;
    const int count = std::min(list.getArrayNItems(), maxDifferences);
    for (int i = 0; i < count; ++i) {
        auto item = list.getArrayItem(i);
        if (item.isInteger()) {
            code = item.getIntValue();
        } else if (item.isName() && code >= 0 && code <= 0xFF) {
            names.try_emplace(static_cast<std::uint32_t>(code), ObjectValues::name(item));
            ++code;
        }
    }
    return names;
}

void readSimpleEncoding(FontFacts& facts, QPDFObjectHandle encoding) {
    if (encoding.isName()) {
        facts.encoding = facts.baseEncoding = ObjectValues::name(encoding);
    } else if (encoding.isDictionary()) {
        facts.baseEncoding = ObjectValues::name(encoding.getKey("/BaseEncoding"));
        facts.differences = differencesOf(encoding.getKey("/Differences"));
        facts.encoding = facts.baseEncoding.empty() ? "built-in" : facts.baseEncoding;
        if (!facts.differences.empty()) {
            facts.encoding += " with differences";
        }
    } else {
        facts.encoding = "built-in";
    }
}

std::optional<std::pair<int, int>> parseRef(const std::string& ref) {
    int object = 0;
    int generation = 0;
    const char* end = ref.data() + ref.size();
    auto [next, error] = std::from_chars(ref.data(), end, object);
    if (error != std::errc() || next == end || *next != ' ') {
        return std::nullopt;
    }
    auto [last, genError] = std::from_chars(next + 1, end, generation);
    if (genError != std::errc() || last != end) {
        return std::nullopt;
    }
    return std::pair(object, generation);
}

QPDFObjectHandle fontIn(QPDFObjectHandle resources, const std::string& name) {
    if (!resources.isDictionary()) {
        return QPDFObjectHandle::newNull();
    }
    auto fonts = resources.getKey("/Font");
    return fonts.isDictionary() ? fonts.getKey("/" + name) : QPDFObjectHandle::newNull();
}

} // namespace

std::optional<FontFacts> readFontFacts(QPDFObjectHandle font) {
    if (!font.isDictionary()) {
        return std::nullopt;
    }
    FontFacts facts;
    facts.subtype = ObjectValues::name(font.getKey("/Subtype"));
    facts.name = ObjectValues::name(font.getKey(facts.subtype == "Type3" ? "/Name" : "/BaseFont"));
    facts.hasUnicodeMap = font.getKey("/ToUnicode").isStream();
    facts.composite = facts.subtype == "Type0";
    if (facts.composite) {
        auto encoding = font.getKey("/Encoding");
        facts.encoding = encoding.isStream() ? "embedded CMap" : ObjectValues::name(encoding);
        auto descendants = font.getKey("/DescendantFonts");
        facts.embedded = descendants.isArray() && descendants.getArrayNItems() > 0 &&
                         hasFontFile(descendants.getArrayItem(0));
        if (descendants.isArray() && descendants.getArrayNItems() > 0) {
            readWeight(facts, descendants.getArrayItem(0));
        }
    } else {
        readSimpleEncoding(facts, font.getKey("/Encoding"));
        facts.embedded = facts.subtype == "Type3" || hasFontFile(font);
        readWeight(facts, font);
    }
    return facts;
}

QPDFObjectHandle findFontDictionary(QPDF& pdf, std::size_t pageIndex, const ContentFont& font,
                                    const OperatorRef& selectedIn) {
    if (const auto ref = parseRef(font.ref)) {
        return pdf.getObjectByID(ref->first, ref->second);
    }
    const auto& pages = pdf.getAllPages();
    if (pageIndex >= pages.size()) {
        return QPDFObjectHandle::newNull();
    }
    auto page = pages[pageIndex];
    auto stream = pdf.getObjectByID(selectedIn.stream, selectedIn.generation);
    if (stream.isStream()) {
        if (auto found = fontIn(stream.getDict().getKey("/Resources"), font.resourceName);
            found.isDictionary()) {
            return found;
        }
    }
    return fontIn(QPDFPageObjectHelper(page).getAttribute("/Resources", false), font.resourceName);
}

} // namespace pelorin::engine
