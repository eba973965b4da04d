// ISO 19005 content streams: only the operators ISO 32000 defines, even inside BX/EX
// (ISO 19005-1, 6.2.10; ISO 19005-2 to -4, 6.2.2).

#include "validator/rules/PdfaRuleSet.h"
#include "validator/rules/RuleSupport.h"
#include "validator/rules/RuleTables.h"

namespace pelorin::validator {

namespace {

using namespace RuleSupport;

void definedOperators(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    report(outcome, 0, document.content().undefinedOperators);
}

constexpr PdfaCheck pdfaContentChecks[] = {
    {"1", "6.2.10", 1, definedOperators},
    {"234", "6.2.2", 1, definedOperators},
};

} // namespace

PdfaCheckTable RuleTables::pdfaContent() {
    return pdfaContentChecks;
}

} // namespace pelorin::validator
