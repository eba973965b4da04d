/*
 * Joins the texts of the public rules with the check functions that implement them. For one
 * flavour, build walks the texts in their own order and asks checkOf for the check with the same
 * part, clause and test number; a text without a check is left out. The first call of implemented
 * does this for all eleven flavour codes and keeps the result, while size and isPublic read the
 * texts alone, so they also count rules that have no check yet.
 */
#include "validator/rules/PdfaRuleSet.h"

#include "validator/rules/RuleTables.h"

#include <map>
#include <stdexcept>
#include <string>

namespace pelorin::validator {

namespace {

// One rule text of the public sets and the flavours whose set holds it.
struct PublicRule {
    std::string_view flavours; // "|2a|2b|2u|"
    std::string_view specification;
    std::string_view clause;
    int testNumber;
    std::string_view object;
    std::string_view description;
    std::string_view test;
    std::string_view message;

    bool inFlavour(std::string_view code) const {
        // The bars keep codes apart: "4" is not found in "|4e|4f|", as it would be without them.
        return flavours.find("|" + std::string(code) + "|") != std::string_view::npos;
    }
    // The digit after the hyphen is at index 10, so every specification must have the form shown;
    // here the result is 2.
    int part() const { return specification[10] - '0'; } // "ISO 19005-2:2011"
};

constexpr PublicRule publicRules[] = {
#include "validator/rules/PdfaRuleSet.inc"
};

const PdfaCheck* checkOf(const PublicRule& rule) {
    const PdfaCheck* found = nullptr;
    for (PdfaCheckTable table : PdfaRuleSet::checkTables()) {
        for (const PdfaCheck& check : table) {
            if (check.clause != rule.clause || check.testNumber != rule.testNumber ||
                check.parts.find(static_cast<char>('0' + rule.part())) == std::string_view::npos) {
                continue;
            }
            // The search runs on after a match so that a second claim on the same rule is noticed.
            if (found) {
                throw std::logic_error("two checks claim PDF/A rule " + std::string(rule.clause) +
                                       "-" + std::to_string(rule.testNumber));
            }
            found = &check;
        }
    }
    return found;
}

std::vector<Rule> build(std::string_view flavour) {
    std::vector<Rule> rules;
    for (const PublicRule& rule : publicRules) {
        if (!rule.inFlavour(flavour)) {
            continue;
        }
        if (const PdfaCheck* check = checkOf(rule)) {
            rules.push_back({rule.specification, rule.clause, rule.testNumber, rule.object,
                             rule.description, rule.test, rule.message, check->check});
        }
    }
    return rules;
}

} // namespace

RuleTable PdfaRuleSet::implemented(const Flavour& flavour) {
    // Initialised once, even when threads make the first call together. If build throws, nothing
    // is kept and the next call tries again.
    static const std::map<std::string, std::vector<Rule>> tables = [] {
        std::map<std::string, std::vector<Rule>> built;
        for (std::string code : {"1a", "1b", "2a", "2b", "2u", "3a", "3b", "3u", "4", "4e", "4f"}) {
            built[code] = build(code);
        }
        return built;
    }();
    auto found = tables.find(flavour.code);
    // An unknown flavour code gets an empty table, not an error.
    return found == tables.end() ? RuleTable() : RuleTable(found->second);
}

std::size_t PdfaRuleSet::size(const Flavour& flavour, std::string_view clause) {
    std::size_t count = 0;
    for (const PublicRule& rule : publicRules) {
        count += rule.inFlavour(flavour.code) && (clause.empty() || rule.clause == clause) ? 1 : 0;
    }
    return count;
}

bool PdfaRuleSet::isPublic(int part, std::string_view clause, int testNumber) {
    for (const PublicRule& rule : publicRules) {
        if (rule.part() == part && rule.clause == clause && rule.testNumber == testNumber) {
            return true;
        }
    }
    return false;
}

std::vector<PdfaCheckTable> PdfaRuleSet::checkTables() {
    using namespace RuleTables;
    return {pdfaMetadata(),      pdfaExtensionSchemas(), pdfaDocumentInfo(),
            pdfaFileStructure(), pdfaInteractive(),      pdfaGraphics(),
            pdfaTransparency(),  pdfaContent(),          pdfaFontDictionaries(),
            pdfaColour(),        pdfaImages(),           pdfaGraphicsState(),
            pdfaEmbeddedFiles(), pdfaSignatures(),       pdfaXmpProperties(),
            pdfaFileSyntax(),    pdfaFontPrograms(),     pdfaStructure()};
}

} // namespace pelorin::validator
