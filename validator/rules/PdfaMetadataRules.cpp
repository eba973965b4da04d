// ISO 19005 metadata: the catalog's metadata stream, the XMP packet header and encoding, and the
// PDF/A identification schema (ISO 19005-1, 6.7; ISO 19005-2 and -3, 6.6; ISO 19005-4, 6.7).

#include "validator/Decimal.h"
#include "validator/PdfObjects.h"
#include "validator/rules/PdfaRuleSet.h"
#include "validator/rules/RuleSupport.h"
#include "validator/rules/RuleTables.h"

#include <array>
#include <cctype>

namespace pelorin::validator {

namespace {

using namespace RuleSupport;

// The handle comes back without a type test, so each caller asks isStream() before relying on it.
QPDFObjectHandle catalogMetadata(const CheckedDocument& document) {
    return PdfObjects::get(document.catalog(), "/Metadata");
}

// The catalog holds a metadata stream of /Type /Metadata and /Subtype /XML.
void metadataPresent(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    QPDFObjectHandle metadata = catalogMetadata(document);
    // The stream test comes first, so for anything else the two names are not looked up and the
    // rule simply fails.
    outcome.check(metadata.isStream() && PdfObjects::nameAt(metadata, "/Type") == "Metadata" &&
                      PdfObjects::nameAt(metadata, "/Subtype") == "XML",
                  catalogContext(document));
}

// PDF/A-1 readers must find the catalog's metadata without decoding it.
void catalogMetadataUnfiltered(const CheckedDocument& document, const Flavour&,
                               RuleOutcome& outcome) {
    QPDFObjectHandle metadata = catalogMetadata(document);
    // A catalog without a metadata stream is passed over here, because metadataPresent already
    // fails it under the same clause.
    if (metadata.isStream()) {
        outcome.check(!PdfObjects::has(metadata, "/Filter"), metadataContext(document));
    }
}

// Looks for the name as a whole attribute: white space must stand before it and an equals sign
// after it, with optional white space between. With the name "begin", both ` begin="x"` and `
// begin = "x"` match, but ` xbegin="x"` does not, since the character before the name is a letter.
// A rejected hit does not end the search, which goes on one character further.
bool hasAttribute(const std::string& header, std::string_view name) {
    for (std::size_t at = header.find(name); at != std::string::npos;
         at = header.find(name, at + 1)) {
        // When nothing but white space follows the name this is npos, which must be ruled out
        // before header is indexed with it.
        std::size_t after = header.find_first_not_of(" \t\r\n", at + name.size());
        // The cast is needed because isspace is undefined for negative values, which a plain char
        // can hold for bytes above 0x7F.
        bool separated = at > 0 && std::isspace(static_cast<unsigned char>(header[at - 1]));
        if (separated && after != std::string::npos && header[after] == '=') {
            return true;
        }
    }
    return false;
}

// The <?xpacket begin=...?> processing instruction that opens a packet; empty when the data has
// none.
std::string packetHeader(const std::string& data) {
    constexpr std::string_view opening = "<?xpacket ";
    // Trailers open with the same characters, so the search goes on past an instruction such as
    // `<?xpacket end="w"?>` until one has a begin attribute.
    for (std::size_t start = data.find(opening); start != std::string::npos;
         start = data.find(opening, start + 1)) {
        std::size_t end = data.find("?>", start);
        // An instruction that is never closed takes in the rest of the data, so its attributes are
        // still seen.
        std::string header =
            data.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (hasAttribute(header, "begin")) {
            return header;
        }
    }
    return {};
}

// Calls the test only for packets whose data could be had, so the tests may dereference
// packet.data freely. A packet without data fails at once, under each rule that goes through this
// function. A document with no packets records nothing.
template <typename Test>
void forEachPacket(const CheckedDocument& document, RuleOutcome& outcome, Test test) {
    for (const XmpPacket& packet : document.xmpPackets()) {
        if (packet.data) {
            test(packet, packet.context);
        } else {
            outcome.fail(packet.context);
        }
    }
}

void packetWithoutBytes(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    forEachPacket(document, outcome, [&](const XmpPacket& packet, const std::string& context) {
        // With no packet header the searched text is empty, no attribute is found and the packet
        // passes; the same holds for the encoding attribute.
        outcome.check(!hasAttribute(packetHeader(*packet.data), "bytes"), context);
    });
}

void packetWithoutEncoding(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    forEachPacket(document, outcome, [&](const XmpPacket& packet, const std::string& context) {
        outcome.check(!hasAttribute(packetHeader(*packet.data), "encoding"), context);
    });
}

void packetWellFormed(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    forEachPacket(document, outcome, [&](const XmpPacket& packet, const std::string& context) {
        // The flag was set before the rules run; nothing is parsed here.
        outcome.check(packet.wellFormed, context);
    });
}

// The encoding of packet data from its byte order mark or its first bytes (XMP, 7.3.2).
std::string packetEncoding(const std::string& data) {
    // The prefixes below need the sv suffix because they hold zero bytes. Taken as plain C strings
    // they would end at the first zero, and one that starts with a zero would become empty and
    // match any data.
    auto startsWith = [&](std::string_view prefix) { return data.starts_with(prefix); };
    using namespace std::string_view_literals;
    if (startsWith("\x00\x00\xFE\xFF"sv) || startsWith("\x00\x00\x00<"sv)) {
        return "UTF-32BE";
    }
    // This has to come before the UTF-16LE test: the bytes FF FE 00 00 also start with FF FE, and
    // `<` with three zeros also starts with `<` and one zero, so the shorter prefixes would claim
    // UTF-32LE data.
    if (startsWith("\xFF\xFE\x00\x00"sv) || startsWith("<\x00\x00\x00"sv)) {
        return "UTF-32LE";
    }
    if (startsWith("\xFE\xFF"sv) || startsWith("\x00<"sv)) {
        return "UTF-16BE";
    }
    if (startsWith("\xFF\xFE"sv) || startsWith("<\x00"sv)) {
        return "UTF-16LE";
    }
    // Whatever matches no prefix, empty data included, counts as UTF-8; the bytes themselves are
    // not validated.
    return "UTF-8";
}

void packetInUtf8(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    forEachPacket(document, outcome, [&](const XmpPacket& packet, const std::string& context) {
        std::string encoding = packetEncoding(*packet.data);
        // The detected name is passed along as the message argument, for example "UTF-16BE".
        outcome.check(encoding == "UTF-8", context, {encoding});
    });
}

// One property of the five is enough, whatever its value. The rules for part, conformance and
// revision run only when this holds, so a file with no identification at all fails
// identificationPresent rather than each of them.
bool hasIdentification(const XmpFacts& xmp) {
    return xmp.aPart || xmp.aConformance || xmp.aAmd || xmp.aCorr || xmp.aRev;
}

// Metadata that cannot be read specifies no PDF/A identification either.
void identificationPresent(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    if (document.xmp().present) {
        outcome.check(document.xmp().wellFormed && hasIdentification(document.xmp()),
                      metadataContext(document));
    }
}

// The identification schema's context; the identification rules check it when it is present.
std::string identificationContext(const CheckedDocument& document) {
    return metadataContext(document) + "/PDFAIdentification[0]";
}

// The text "null" stands for an absent property, both in message arguments and in the accepted
// values of acceptedConformance.
std::string valueOrNull(const std::optional<XmpProperty>& property) {
    return property ? trimmed(property->value) : "null";
}

void identificationPart(const CheckedDocument& document, const Flavour& flavour,
                        RuleOutcome& outcome) {
    const XmpFacts& xmp = document.xmp();
    if (hasIdentification(xmp)) {
        // Presence is tested on its own, so an absent part fails with the argument "null". The
        // comparison is textual: for a PDF/A-2 flavour " 2 " passes after trimming, but "02" does
        // not.
        outcome.check(xmp.aPart && trimmed(xmp.aPart->value) == decimal(flavour.pdfaPart()),
                      identificationContext(document), {valueOrNull(xmp.aPart)});
    }
}

// The conformance values each flavour's set accepts: a level A file also meets B and U, and
// PDF/A-4 without a level gives none.
std::string_view acceptedConformance(const Flavour& flavour) {
    // Each value is enclosed in bars so that it can be searched for as a whole. The values are
    // case-sensitive.
    constexpr std::array<std::pair<std::string_view, std::string_view>, 11> accepted{{
        {"1a", "|A|"},
        {"1b", "|B|A|"},
        {"2a", "|A|"},
        {"2b", "|B|U|A|"},
        {"2u", "|U|A|"},
        {"3a", "|A|"},
        {"3b", "|B|U|A|"},
        {"3u", "|U|A|"},
        {"4", "|null|"},
        {"4e", "|E|"},
        {"4f", "|F|"},
    }};
    for (const auto& [code, values] : accepted) {
        if (code == flavour.code) {
            return values;
        }
    }
    // An unlisted flavour accepts nothing, so its conformance rule fails for any value.
    return {};
}

void identificationConformance(const CheckedDocument& document, const Flavour& flavour,
                               RuleOutcome& outcome) {
    const XmpFacts& xmp = document.xmp();
    if (hasIdentification(xmp)) {
        std::string value = valueOrNull(xmp.aConformance);
        // For flavour 2b and the value U, "|U|" is found in "|B|U|A|" and passes; for 2a it is not
        // in "|A|". An empty value gives "||", which no entry holds.
        outcome.check(acceptedConformance(flavour).find("|" + value + "|") != std::string::npos,
                      identificationContext(document), {value});
    }
}

void identificationRevision(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    const XmpFacts& xmp = document.xmp();
    if (hasIdentification(xmp)) {
        // An absent revision fails too, and is reported as "null".
        outcome.check(xmp.aRev && isYear(trimmed(xmp.aRev->value)), identificationContext(document),
                      {valueOrNull(xmp.aRev)});
    }
}

// A property of the identification schema, when present, uses the prefix "pdfaid".
template <std::optional<XmpProperty> XmpFacts::*property>
void identificationPrefix(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    // The property is a template argument, so each instantiation is an ordinary function with the
    // signature the check table needs. An absent property records nothing.
    const std::optional<XmpProperty>& found = document.xmp().*property;
    if (found) {
        outcome.check(found->prefix == "pdfaid", identificationContext(document), {found->prefix});
    }
}

// Each row gives parts, clause, test number and check. Parts are matched digit by digit, so "23"
// serves PDF/A-2 and PDF/A-3. A part, clause and test number may be claimed by one row only,
// across all the check tables, or building the rule sets throws. A row that matches no public rule
// is never run.
constexpr PdfaCheck pdfaMetadataChecks[] = {
    {"1", "6.7.2", 1, metadataPresent},
    {"23", "6.6.2.1", 1, metadataPresent},
    {"4", "6.7.2.1", 1, metadataPresent},
    {"1", "6.7.2", 2, catalogMetadataUnfiltered},
    {"1", "6.7.5", 1, packetWithoutBytes},
    {"23", "6.6.2.1", 2, packetWithoutBytes},
    {"4", "6.7.2.1", 2, packetWithoutBytes},
    {"1", "6.7.5", 2, packetWithoutEncoding},
    {"23", "6.6.2.1", 3, packetWithoutEncoding},
    {"4", "6.7.2.1", 3, packetWithoutEncoding},
    {"23", "6.6.2.1", 4, packetWellFormed},
    {"4", "6.7.2.1", 4, packetWellFormed},
    {"23", "6.6.2.1", 5, packetInUtf8},
    {"4", "6.7.2.1", 5, packetInUtf8},
    {"1", "6.7.11", 1, identificationPresent},
    {"23", "6.6.4", 1, identificationPresent},
    {"4", "6.7.3", 1, identificationPresent},
    {"1", "6.7.11", 2, identificationPart},
    {"23", "6.6.4", 2, identificationPart},
    {"4", "6.7.3", 2, identificationPart},
    {"1", "6.7.11", 3, identificationConformance},
    {"23", "6.6.4", 3, identificationConformance},
    {"4", "6.7.3", 3, identificationConformance},
    {"4", "6.7.3", 5, identificationRevision},
    {"1", "6.7.11", 4, identificationPrefix<&XmpFacts::aPart>},
    {"23", "6.6.4", 4, identificationPrefix<&XmpFacts::aPart>},
    {"4", "6.7.3", 4, identificationPrefix<&XmpFacts::aPart>},
    {"1", "6.7.11", 5, identificationPrefix<&XmpFacts::aConformance>},
    {"23", "6.6.4", 5, identificationPrefix<&XmpFacts::aConformance>},
    {"1", "6.7.11", 6, identificationPrefix<&XmpFacts::aAmd>},
    {"23", "6.6.4", 6, identificationPrefix<&XmpFacts::aAmd>},
    {"23", "6.6.4", 7, identificationPrefix<&XmpFacts::aCorr>},
    {"4", "6.7.3", 6, identificationPrefix<&XmpFacts::aRev>},
};

} // namespace

// The span refers to the constexpr array, which has static storage and so outlives every caller.
PdfaCheckTable RuleTables::pdfaMetadata() {
    return pdfaMetadataChecks;
}

} // namespace pelorin::validator
