/*
 * Gathers the document-level facts in one call to read(). The XMP metadata is parsed once and
 * serves both the title and the PDF/A claim, while the remaining facts come from the catalog, the
 * Info dictionary and the file's version. Finding the version and building a claim need nothing
 * from read(), so they can also be called alone.
 */
#include "engine/inspect/DocumentFacts.h"

#include "core/base/Text.h"
#include "engine/inspect/Numbers.h"
#include "engine/inspect/ObjectValues.h"
#include "engine/inspect/XmpPacket.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace pelorin::engine {

namespace {

// "1.7" as (1, 7); nothing for anything that is not two dot-separated numbers.
std::optional<std::pair<int, int>> versionNumbers(const std::string& version) {
    int major = 0;
    int minor = 0;
    const char* end = version.data() + version.size();
    const auto first = std::from_chars(version.data(), end, major);
    // "17" is read up to its end, so the end is tested before the character there is looked at.
    if (first.ec != std::errc() || first.ptr == end || *first.ptr != '.') {
        return std::nullopt;
    }
    const auto second = std::from_chars(first.ptr + 1, end, minor);
    if (second.ec != std::errc() || second.ptr != end) {
        return std::nullopt;
    }
    return std::pair(major, minor);
}

} // namespace

std::string DocumentFacts::versionOf(QPDF& document) {
    auto version = document.getPDFVersion();
    const auto declared = ObjectValues::name(document.getRoot().getKey("/Version"));
    const auto header = versionNumbers(version);
    const auto later = versionNumbers(declared);
    // Pairs compare as numbers, so 1.10 is later than 1.9, which a text comparison would reverse.
    // With header 1.4, a declared 1.7 wins and a declared 1.3 does not; a declared version that
    // does not parse never replaces the header's.
    if (later && (!header || *later > *header)) {
        version = declared;
    }
    return version;
}

namespace {

// A missing entry or a value of another type counts as false.
bool isTrue(QPDFObjectHandle value) {
    return value.isBool() && value.getBoolValue();
}

XmpPacket metadataOf(QPDFObjectHandle catalog) {
    const auto data =
        ObjectValues::streamData(catalog.getKey("/Metadata"), DocumentFacts::maximumMetadataBytes);
    // Without data an empty packet stands in, so the title falls back to Info and there is no
    // claim.
    return data ? XmpPacket::parse(*data) : XmpPacket();
}

std::optional<std::int64_t> partNumber(const std::string& part) {
    std::int64_t number = 0;
    const auto end = part.data() + part.size();
    const auto read = std::from_chars(part.data(), end, number);
    // The whole text must be a number that fits: "2" gives 2, while "2b" or an overflowing number
    // gives nothing.
    return read.ec == std::errc() && read.ptr == end ? std::optional(number) : std::nullopt;
}

// Part 2 with level "b" gives "2b"; part 4 alone gives "4"; part 2 alone gives nothing.
std::optional<std::string> flavourOf(std::optional<std::int64_t> part,
                                     const std::optional<std::string>& conformance) {
    if (!part) {
        return std::nullopt;
    }
    std::string flavour = Numbers::integer(*part);
    if (conformance) {
        flavour += *conformance;
    } else if (*part != 4) {
        return std::nullopt; // parts 1 to 3 always name a level
    }
    return flavour;
}

// `text` cut to `limit` characters (grapheme clusters), with "…" after a cut.
std::string bounded(std::string text, std::size_t limit) {
    if (text.size() <= limit) {
        return text; // no more characters than bytes
    }
    auto kept = Text::graphemePrefix(text, limit);
    // Equal sizes mean nothing was cut, as with 60 two-byte letters (120 bytes) under a limit of
    // 100. After a cut the result is one character over the limit because of the ellipsis.
    return kept.size() == text.size() ? text : kept + "\u2026";
}

} // namespace

std::optional<PDFAClaim> DocumentFacts::claim(const std::optional<std::string>& part,
                                              const std::optional<std::string>& conformance) {
    const auto partText = part ? Text::trim(*part) : std::string();
    if (partText.empty()) {
        return std::nullopt;
    }
    PDFAClaim result;
    result.part = partNumber(partText);
    // A blank level is left unset, so flavourOf treats it as missing.
    if (const auto level = conformance ? Text::lowercased(Text::trim(*conformance)) : "";
        !level.empty()) {
        result.conformance = level;
    }
    result.flavour = flavourOf(result.part, result.conformance);
    // Uses the text as written, so a part that is no number, such as "x", still yields a claim
    // labelled "PDF/A-x", without a flavour and unsupported.
    result.label = "PDF/A-" + partText + result.conformance.value_or("");
    result.supported =
        result.flavour && std::ranges::find(PDFAClaim::validatorFlavours, *result.flavour) !=
                              PDFAClaim::validatorFlavours.end();
    return result;
}

DocumentFacts DocumentFacts::read(QPDF& document) {
    DocumentFacts facts;
    auto catalog = document.getRoot();
    const auto metadata = metadataOf(catalog);
    facts.title = metadata.title.value_or("");
    // Trimming only decides whether the title is blank; a title that is kept keeps its outer
    // spaces.
    if (Text::trim(facts.title).empty()) {
        facts.title = ObjectValues::text(
            ObjectValues::member(document.getTrailer().getKey("/Info"), "/Title"));
    }
    facts.title = bounded(std::move(facts.title), maximumTitleLength);
    facts.language = bounded(ObjectValues::text(catalog.getKey("/Lang")), maximumLanguageLength);
    facts.pdfVersion = versionOf(document);
    facts.pdfaClaim = claim(metadata.pdfaPart, metadata.pdfaConformance);
    // Presence alone counts, whatever the type of the value.
    facts.xfa = !ObjectValues::member(catalog.getKey("/AcroForm"), "/XFA").isNull();
    facts.displaysTitle =
        isTrue(ObjectValues::member(catalog.getKey("/ViewerPreferences"), "/DisplayDocTitle"));
    facts.marked = isTrue(ObjectValues::member(catalog.getKey("/MarkInfo"), "/Marked"));
    return facts;
}

} // namespace pelorin::engine
