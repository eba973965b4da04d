// ISO 19005 embedded files: in PDF/A-2 and -4 every embedded file is itself a PDF/A document of
// the parts they name; in PDF/A-3 every embedded file is an associated file of the document or
// of a part of it (ISO 19005-2, 6.8; ISO 19005-3, 6.8; ISO 19005-4, 6.9).

#include "validator/PdfObjects.h"
#include "validator/Validator.h"
#include "validator/rules/PdfaRuleSet.h"
#include "validator/rules/RuleSupport.h"
#include "validator/rules/RuleTables.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace pelorin::validator {

namespace {

// Every file specification of an embedded file is listed in some /AF array (ISO 32000-2,
// 14.13).
void embeddedFilesAssociated(const CheckedDocument& document, const Flavour&,
                             RuleOutcome& outcome) {
    const std::vector<QPDFObjectHandle>& associated = document.objects().associatedFiles;
    for (const FoundObject& specification : document.objects().embeddedFileSpecifications) {
        bool listed = std::any_of(associated.begin(), associated.end(), [&](const auto& file) {
            return file.isSameObjectAs(specification.object);
        });
        outcome.check(listed, specification.context);
    }
}

// Embedded documents are checked this many levels deep; a deeper one cannot be shown to conform.
constexpr int maximumNesting = 2;

// The flavour an embedded document claims in its XMP metadata ("2b", "4"), if it names one.
std::optional<Flavour> claimedFlavour(const CheckedDocument& embedded) {
    const XmpFacts& xmp = embedded.xmp();
    std::string code = xmp.aPart ? xmp.aPart->value : "";
    for (char c : xmp.aConformance ? xmp.aConformance->value : "") {
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    std::optional<Flavour> flavour = Flavour::parse(code);
    return flavour && !flavour->isPdfUA() ? flavour : std::nullopt;
}

// Whether the embedded file stream holds a PDF/A document of one of the parts ("12"): one that
// claims a flavour of such a part and passes that flavour's rules.
bool conformsToParts(const CheckedDocument& document, QPDFObjectHandle file,
                     std::string_view parts) {
    std::optional<std::string> data = PdfObjects::streamData(file);
    if (!data || document.nesting() >= maximumNesting) {
        return false;
    }
    try {
        CheckedDocument embedded(std::move(*data), document.nesting() + 1);
        std::optional<Flavour> flavour = claimedFlavour(embedded);
        return flavour && parts.find(flavour->code[0]) != std::string_view::npos &&
               Validator::validate(embedded, *flavour).compliant();
    } catch (const std::exception&) {
        return false;
    }
}

// Checks every embedded file stream of a file specification (/EF: F, UF and the platform ones).
// A stream that many specifications share is checked once: otherwise specifications of an
// embedded document that share its own embedded stream would multiply the checks level by level.
void embeddedFilesConform(const CheckedDocument& document, std::string_view parts,
                          RuleOutcome& outcome) {
    std::map<QPDFObjGen, bool> verdicts;
    for (const FoundObject& specification : document.objects().embeddedFileSpecifications) {
        QPDFObjectHandle files = PdfObjects::get(specification.object, "/EF");
        for (auto& [key, file] : files.isDictionary() ? files.getDictAsMap()
                                                      : std::map<std::string, QPDFObjectHandle>()) {
            if (file.isStream()) {
                auto known = file.isIndirect() ? verdicts.find(file.getObjGen()) : verdicts.end();
                const bool conforms = known != verdicts.end()
                                          ? known->second
                                          : conformsToParts(document, file, parts);
                if (file.isIndirect()) {
                    verdicts.emplace(file.getObjGen(), conforms);
                }
                outcome.check(conforms, specification.context + "/EF" + key +
                                            PdfObjects::label(file, "EmbeddedFile"));
            }
        }
    }
}

// PDF/A-2: embedded files are PDF/A-1 or PDF/A-2 documents.
void embeddedFilesArePdfa12(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    embeddedFilesConform(document, "12", outcome);
}

// PDF/A-4: embedded files are PDF/A-1, -2 or -4 documents.
void embeddedFilesArePdfa124(const CheckedDocument& document, const Flavour&,
                             RuleOutcome& outcome) {
    embeddedFilesConform(document, "124", outcome);
}

constexpr PdfaCheck pdfaEmbeddedFileChecks[] = {
    {"3", "6.8", 4, embeddedFilesAssociated},
    {"2", "6.8", 5, embeddedFilesArePdfa12},
    {"4", "6.9", 3, embeddedFilesArePdfa124},
};

} // namespace

PdfaCheckTable RuleTables::pdfaEmbeddedFiles() {
    return pdfaEmbeddedFileChecks;
}

} // namespace pelorin::validator
