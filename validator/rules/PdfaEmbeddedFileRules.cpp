// ISO 19005 embedded files: in PDF/A-3 every embedded file is an associated file of the
// document or of a part of it (ISO 19005-3, 6.8).

#include "validator/PdfObjects.h"
#include "validator/rules/PdfaRuleSet.h"
#include "validator/rules/RuleSupport.h"
#include "validator/rules/RuleTables.h"

#include <algorithm>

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

constexpr PdfaCheck checks[] = {
    {"3", "6.8", 4, embeddedFilesAssociated},
};

} // namespace

PdfaCheckTable RuleTables::pdfaEmbeddedFiles() {
    return checks;
}

} // namespace pelorin::validator
