// ISO 19005 digital signatures: what a signature covers and holds, and the references of a
// signature that certifies the document (ISO 19005-2 and -3, 6.1.12 and 6.4.3).

#include "validator/Decimal.h"
#include "validator/PdfObjects.h"
#include "validator/Pkcs7Signature.h"
#include "validator/rules/PdfaRuleSet.h"
#include "validator/rules/RuleSupport.h"
#include "validator/rules/RuleTables.h"

#include <algorithm>
#include <set>

namespace pelorin::validator {

namespace {

using namespace RuleSupport;

// The signature dictionaries of the document: the values of its signature fields and of its
// permissions (/Perms: DocMDP and UR3, ISO 32000-1, 12.8.4), each once.
std::vector<FoundObject> signatures(const CheckedDocument& document) {
    std::vector<FoundObject> found;
    std::set<QPDFObjGen> seen;
    auto add = [&](QPDFObjectHandle signature, const std::string& context) {
        if (signature.isDictionary() &&
            (!signature.isIndirect() || seen.insert(signature.getObjGen()).second)) {
            found.push_back({signature, context + PdfObjects::label(signature, "PDSignature")});
        }
    };
    for (const AnnotationEntry& entry : document.annotations()) {
        QPDFObjectHandle field = fieldOf(entry);
        if (entry.subtype == "Widget" &&
            (PdfObjects::nameAt(field, "/FT") == "Sig" ||
             PdfObjects::nameAt(PdfObjects::get(field, "/Parent"), "/FT") == "Sig")) {
            add(PdfObjects::get(field, "/V"), entry.context + "/V[0]");
        }
    }
    QPDFObjectHandle permissions = PdfObjects::get(document.catalog(), "/Perms");
    for (std::string key : {"/DocMDP", "/UR3"}) {
        add(PdfObjects::get(permissions, key), catalogContext(document) + "/Perms[0]" + key);
    }
    return found;
}

// With a DocMDP permission, no signature reference names its digest (ISO 32000-1, 12.8.1,
// Table 253); a failure names the digest keys it has, comma-separated.
void referencesWithoutDigest(const CheckedDocument& document, const Flavour&,
                             RuleOutcome& outcome) {
    if (!PdfObjects::has(PdfObjects::get(document.catalog(), "/Perms"), "/DocMDP")) {
        return;
    }
    for (const FoundObject& signature : signatures(document)) {
        QPDFObjectHandle references = PdfObjects::get(signature.object, "/Reference");
        int index = 0;
        for (QPDFObjectHandle& reference : references.isArray() ? references.getArrayAsVector()
                                                                : std::vector<QPDFObjectHandle>()) {
            std::string digests;
            for (std::string_view key : {"DigestLocation", "DigestMethod", "DigestValue"}) {
                if (PdfObjects::has(reference, "/" + std::string(key))) {
                    digests += (digests.empty() ? "" : ",") + std::string(key);
                }
            }
            outcome.check(digests.empty(),
                          signature.context + "/Reference[" + decimal(index++) + "]" +
                              PdfObjects::label(reference, "PDSigRef"),
                          {digests});
        }
    }
}

// The byte range starts the file, leaves out exactly the signature's /Contents string (written
// in hexadecimal, with its brackets) and runs to the end of the file as it was when signed:
// the end of a revision.
bool coversWholeFile(const CheckedDocument& document, QPDFObjectHandle signature) {
    QPDFObjectHandle range = PdfObjects::get(signature, "/ByteRange");
    QPDFObjectHandle contents = PdfObjects::get(signature, "/Contents");
    if (!range.isArray() || range.getArrayNItems() != 4 || !contents.isString()) {
        return false;
    }
    long long offsets[4];
    for (int index = 0; index < 4; ++index) {
        QPDFObjectHandle item = range.getArrayItem(index);
        if (!item.isInteger()) {
            return false;
        }
        offsets[index] = item.getIntValue();
    }
    const long long gap = 2 * static_cast<long long>(contents.getStringValue().size()) + 2;
    const std::vector<long long>& ends = document.syntax().revisionEnds;
    return offsets[0] == 0 && offsets[1] > 0 && offsets[2] == offsets[1] + gap && offsets[3] >= 0 &&
           std::find(ends.begin(), ends.end(), offsets[2] + offsets[3]) != ends.end();
}

void byteRangeCoversFile(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    for (const FoundObject& signature : signatures(document)) {
        outcome.check(coversWholeFile(document, signature.object), signature.context);
    }
}

// Calls `judge` for the PKCS#7 object of each signature that has /Contents (nothing when it
// holds none that can be read) with its report context.
template <typename Judge> void forEachSignedData(const CheckedDocument& document, Judge judge) {
    for (const FoundObject& signature : signatures(document)) {
        QPDFObjectHandle contents = PdfObjects::get(signature.object, "/Contents");
        if (contents.isString()) {
            judge(Pkcs7Signature::read(contents.getStringValue()),
                  signature.context + "/Contents[0](PKCSDataObject)");
        }
    }
}

void signingCertificate(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    forEachSignedData(document,
                      [&](const std::optional<Pkcs7Signature>& data, const std::string& context) {
                          outcome.check(data && data->signingCertificatePresent, context);
                      });
}

void singleSigner(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    forEachSignedData(document,
                      [&](const std::optional<Pkcs7Signature>& data, const std::string& context) {
                          int signers = data ? data->signerCount : 0;
                          outcome.check(signers == 1, context, {decimal(signers)});
                      });
}

constexpr PdfaCheck pdfaSignatureChecks[] = {
    {"23", "6.1.12", 2, referencesWithoutDigest},
    {"23", "6.4.3", 1, byteRangeCoversFile},
    {"23", "6.4.3", 2, signingCertificate},
    {"23", "6.4.3", 3, singleSigner},
};

} // namespace

PdfaCheckTable RuleTables::pdfaSignatures() {
    return pdfaSignatureChecks;
}

} // namespace pelorin::validator
