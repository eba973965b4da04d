/*
 * Checks a document against requirements that several PDF/A parts share: identification metadata,
 * embedded fonts, encryption, output intents, annotations and actions. Each check reads facts
 * already gathered in the CheckedDocument and records its results in the RuleOutcome, with the
 * context of the object concerned and a finished message. The checks share no state and can run in
 * any order. Those whose requirement depends on the PDF/A part or conformance level take it from
 * the flavour. A condition that does not apply, such as a colour space that is not used, records
 * nothing.
 */
#include "validator/rules/SubsetChecks.h"

#include "validator/Decimal.h"
#include "validator/rules/RuleSupport.h"

#include <algorithm>
#include <cctype>

namespace pelorin::validator::SubsetChecks {

using namespace RuleSupport;

namespace {

// PDF numbers the bits of /F from 1, so Print, bit 3, is 1 << 2 = 4. The concealing flags below
// add up to 1 + 2 + 32 + 256 = 291.
constexpr long long printFlag = 1 << 2;
// Invisible, Hidden, NoView and ToggleNoView.
constexpr long long concealingFlags = (1 << 0) | (1 << 1) | (1 << 5) | (1 << 8);

// The bars on both sides make this a match of whole names: "Sound" is found in "|Sound|Movie|"
// while "Sou" is not. An empty value searches for "||", so a list without empty entries never
// contains it.
bool isOneOf(const std::string& value, std::string_view allowed) {
    return allowed.find("|" + value + "|") != std::string_view::npos;
}

std::string uppercased(std::string text) {
    for (char& letter : text) {
        // std::toupper is undefined for negative values other than EOF, which a plain char above
        // 127 can be; hence the cast to unsigned char first.
        letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    }
    return text;
}

// The colour model of the PDF/A output intent's ICC profile ("RGB ", "CMYK", "GRAY"), empty
// when there is none.
std::string outputIntentModel(const CheckedDocument& document) {
    QPDFObjectHandle intents = PdfObjects::get(document.catalog(), "/OutputIntents");
    if (!intents.isArray()) {
        return {};
    }
    for (QPDFObjectHandle& intent : intents.getArrayAsVector()) {
        // nameAt gives the name without its slash, so names are compared without one throughout
        // these checks.
        if (PdfObjects::nameAt(intent, "/S") != "GTS_PDFA1") {
            continue;
        }
        std::optional<std::string> profile =
            PdfObjects::streamData(PdfObjects::get(intent, "/DestOutputProfile"));
        // An ICC profile header holds the colour space signature in bytes 16 to 19, so at least 20
        // bytes are needed. An intent with a missing or shorter profile is passed over and the
        // next one is tried; the first that qualifies decides.
        if (profile && profile->size() >= 20) {
            return profile->substr(16, 4);
        }
    }
    return {};
}

template <typename Visit> void forEachUsedFont(const CheckedDocument& document, Visit visit) {
    for (const auto& [id, use] : document.content().fonts) {
        visit(use);
    }
}

} // namespace

void pdfaPart(const CheckedDocument& document, const Flavour& flavour, RuleOutcome& outcome) {
    const std::optional<XmpProperty>& part = document.xmp().aPart;
    std::string expected = decimal(flavour.pdfaPart());
    // Values are compared as text after trimming, so "2.0" does not match part 2. The message is
    // built even when the check passes, so the choice between the two texts also keeps an absent
    // `part` from being dereferenced.
    outcome.check(part && trimmed(part->value) == expected, metadataContext(document),
                  {part ? "pdfaid:part is " + trimmed(part->value) + " instead of " + expected
                        : "The XMP metadata has no PDF/A identification (pdfaid:part)"});
}

void pdfaConformance(const CheckedDocument& document, const Flavour& flavour,
                     RuleOutcome& outcome) {
    std::string expected = uppercased(flavour.pdfaConformance());
    const std::optional<XmpProperty>& conformance = document.xmp().aConformance;
    // An absent property and an empty one both become an empty text. They pass when the flavour
    // has no conformance level and are reported as "missing" when it has one. Only the expected
    // level is uppercased, so a lower-case "b" in the metadata fails against "B".
    std::string found = conformance ? trimmed(conformance->value) : std::string();
    outcome.check(found == expected, metadataContext(document),
                  {expected.empty() ? "pdfaid:conformance is " + found + " but none was expected"
                                    : "pdfaid:conformance is " +
                                          (found.empty() ? std::string("missing") : found) +
                                          " instead of " + expected});
}

void pdfaPrefixes(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    const XmpFacts& xmp = document.xmp();
    for (const auto* property : {&xmp.aPart, &xmp.aConformance, &xmp.aAmd, &xmp.aCorr, &xmp.aRev}) {
        // Absent properties are skipped, since this check is only about how present ones are
        // written. XML would accept any prefix bound to the namespace, but here the prefix must be
        // exactly "pdfaid".
        if (*property) {
            outcome.check((*property)->prefix == "pdfaid", metadataContext(document),
                          {"A PDF/A identification property has the prefix '" +
                           (*property)->prefix + "' instead of 'pdfaid'"});
        }
    }
}

void pdfaRevision(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    const std::optional<XmpProperty>& revision = document.xmp().aRev;
    // A missing revision and a malformed one fail alike, with the same message.
    outcome.check(revision && isYear(trimmed(revision->value)), metadataContext(document),
                  {"The XMP metadata has no pdfaid:rev of four digits"});
}

void metadataPresent(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    outcome.check(document.xmp().present, catalogContext(document),
                  {"The catalog has no Metadata stream"});
}

void metadataWellFormed(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    // Without metadata nothing is recorded here, so its absence is reported by metadataPresent
    // alone.
    if (document.xmp().present) {
        outcome.check(document.xmp().wellFormed, metadataContext(document),
                      {"The XMP metadata is not well-formed XML"});
    }
}

void fontsEmbedded(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    forEachUsedFont(document, [&](const FontUse& use) {
        QPDFObjectHandle font = use.font;
        std::optional<std::string> subtype = PdfObjects::nameAt(font, "/Subtype");
        // Type 3 fonts draw their glyphs with content streams and have no font program to embed.
        // Fonts whose use is not visible are exempt too.
        if (subtype == "Type3" || !use.visible) {
            return;
        }
        QPDFObjectHandle descendants = PdfObjects::get(font, "/DescendantFonts");
        // A composite font keeps its descriptor in its descendant CIDFont, not in its own
        // dictionary; a simple font is its own source.
        QPDFObjectHandle described = descendants.isArray() && descendants.getArrayNItems() > 0
                                         ? descendants.getArrayItem(0)
                                         : font;
        QPDFObjectHandle descriptor = PdfObjects::get(described, "/FontDescriptor");
        // The key depends on the format of the font program (Type 1, TrueType or another), so a
        // stream under any one of the three is enough.
        bool embedded = PdfObjects::get(descriptor, "/FontFile").isStream() ||
                        PdfObjects::get(descriptor, "/FontFile2").isStream() ||
                        PdfObjects::get(descriptor, "/FontFile3").isStream();
        outcome.check(embedded, use.context,
                      {"The font program of " +
                       PdfObjects::nameAt(font, "/BaseFont").value_or("a font") +
                       " is not embedded"});
    });
}

void notEncrypted(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    outcome.check(!PdfObjects::has(document.trailer(), "/Encrypt"), "root/document[0]/trailer[0]",
                  {"The file is encrypted (the trailer has an Encrypt entry)"});
}

void rgbOutputIntent(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    // The output intent matters only once DeviceRGB is used. With no usable intent the model is
    // empty and the comparison fails.
    if (document.content().deviceRgb) {
        // ICC signatures have four characters, so the trailing space in "RGB " is part of the
        // value.
        outcome.check(outputIntentModel(document) == "RGB ", catalogContext(document),
                      {"DeviceRGB is used without a PDF/A output intent with an RGB profile"});
    }
}

void cmykOutputIntent(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    if (document.content().deviceCmyk) {
        outcome.check(outputIntentModel(document) == "CMYK", catalogContext(document),
                      {"DeviceCMYK is used without a PDF/A output intent with a CMYK profile"});
    }
}

void annotationTypes(const CheckedDocument& document, const Flavour& flavour,
                     RuleOutcome& outcome) {
    // The last list serves parts 2 and 3. A FileAttachment annotation thus fails under part 1 but
    // passes under the others, and a 3D annotation passes under part 4 but fails under part 2.
    std::string_view forbidden = flavour.pdfaPart() == 1   ? "|FileAttachment|Sound|Movie|"
                                 : flavour.pdfaPart() == 4 ? "|Sound|Movie|"
                                                           : "|3D|Sound|Screen|Movie|";
    for (const AnnotationEntry& entry : document.annotations()) {
        // An empty subtype is in no list, so it needs its own test to fail.
        outcome.check(!isOneOf(entry.subtype, forbidden) && !entry.subtype.empty(), entry.context,
                      {"The annotation type " + entry.subtype + " is not permitted"});
    }
}

void annotationFlags(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    for (const AnnotationEntry& entry : document.annotations()) {
        if (entry.subtype == "Popup") {
            continue;
        }
        // A missing /F counts as 0 and fails because Print is not set. With /F 4 the check passes;
        // with /F 6, Print and Hidden, it fails since 6 & 291 is 2.
        long long flags = PdfObjects::integerAt(entry.annotation, "/F").value_or(0);
        outcome.check((flags & printFlag) != 0 && (flags & concealingFlags) == 0, entry.context,
                      {"The annotation's flags do not set Print or set Hidden, Invisible, NoView "
                       "or ToggleNoView"});
    }
}

void actionTypes(const CheckedDocument& document, const Flavour& flavour, RuleOutcome& outcome) {
    // Parts after 1 forbid more types: a Hide action passes under part 1 and fails under part 2.
    // Named actions are in neither list, because namedActions judges them by their /N.
    std::string_view forbidden =
        flavour.pdfaPart() == 1
            ? "|Launch|Sound|Movie|ResetForm|ImportData|JavaScript|"
            : "|Launch|Sound|Movie|ResetForm|ImportData|Hide|SetOCGState|Rendition|Trans|"
              "GoTo3DView|JavaScript|";
    for (const FoundObject& found : document.objects().actions) {
        std::string type = PdfObjects::nameAt(found.object, "/S").value_or("");
        outcome.check(!isOneOf(type, forbidden), found.context,
                      {"The action type " + type + " is not permitted"});
    }
}

void namedActions(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    for (const FoundObject& found : document.objects().actions) {
        if (PdfObjects::nameAt(found.object, "/S") == "Named") {
            // A Named action without /N gets an empty name, which is not among the four allowed,
            // and fails.
            std::string name = PdfObjects::nameAt(found.object, "/N").value_or("");
            outcome.check(isOneOf(name, "|NextPage|PrevPage|FirstPage|LastPage|"), found.context,
                          {"The named action " + name + " is not permitted"});
        }
    }
}

void catalogWithoutAdditionalActions(const CheckedDocument& document, const Flavour&,
                                     RuleOutcome& outcome) {
    // The presence of /AA is enough to fail, even when the actions in it are of types that
    // actionTypes permits.
    outcome.check(!PdfObjects::has(document.catalog(), "/AA"), catalogContext(document),
                  {"The catalog has additional actions (AA)"});
}

void pagesWithoutAdditionalActions(const CheckedDocument& document, const Flavour&,
                                   RuleOutcome& outcome) {
    for (const PageEntry& page : document.pages().pages()) {
        // Each page is checked under its own context, so a failure points to the page that has the
        // entry.
        outcome.check(!PdfObjects::has(page.page, "/AA"), page.context,
                      {"The page has additional actions (AA)"});
    }
}

} // namespace pelorin::validator::SubsetChecks
