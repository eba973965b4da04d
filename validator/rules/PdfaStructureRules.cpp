// ISO 19005-1 6.8 and ISO 19005-2/-3 6.7 (level A): the file is marked and has a structure tree
// whose types reach standard types through the role map, and every /Lang is a language
// identifier.

#include "validator/LanguageTag.h"
#include "validator/rules/PdfaRuleSet.h"
#include "validator/rules/RuleSupport.h"
#include "validator/rules/RuleTables.h"

namespace pelorin::validator {

namespace {

// PDF/UA-1 states these requirements of level A in the same words; one check serves both.
template <int test>
void generalRule(const CheckedDocument& document, const Flavour& flavour, RuleOutcome& outcome) {
    RuleTables::sameAs("7.1", test).check(document, flavour, outcome);
}

void marked(const CheckedDocument& document, const Flavour& flavour, RuleOutcome& outcome) {
    RuleTables::sameAs("6.2", 1).check(document, flavour, outcome);
}

// A language identifier is the empty text (the language is unknown) or a tag: of RFC 1766 in
// PDF/A-1 (letters only), of RFC 3066 in PDF/A-2 and PDF/A-3 (digits allowed after the first
// subtag).
void languageIdentifier(const CheckedDocument& document, const Flavour& flavour,
                        RuleOutcome& outcome) {
    bool (*isTag)(std::string_view) =
        flavour.pdfaPart() == 1 ? isRfc1766LanguageTag : isWellFormedLanguageTag;
    RuleSupport::forEachLanguageEntry(document,
                                      [&](const std::string& tag, const std::string& context) {
                                          outcome.check(tag.empty() || isTag(tag), context, {tag});
                                      });
}

constexpr PdfaCheck pdfaStructureChecks[] = {
    {"1", "6.8.2.2", 1, marked},
    {"23", "6.7.2.2", 1, marked},
    {"1", "6.8.3.3", 1, generalRule<11>},
    {"23", "6.7.3.3", 1, generalRule<11>},
    {"1", "6.8.3.4", 1, generalRule<5>},
    {"23", "6.7.3.4", 1, generalRule<5>},
    {"1", "6.8.3.4", 2, generalRule<6>},
    {"23", "6.7.3.4", 2, generalRule<6>},
    {"23", "6.7.3.4", 3, generalRule<7>},
    {"1", "6.8.4", 1, languageIdentifier},
    {"23", "6.7.4", 1, languageIdentifier},
};

} // namespace

PdfaCheckTable RuleTables::pdfaStructure() {
    return pdfaStructureChecks;
}

} // namespace pelorin::validator
