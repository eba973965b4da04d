/*
 * Joins the PDF/UA-1 rule tables into one ordered list and finds single rules by clause and test
 * number, so that another table can reuse one. Both lookups go through one linear search, which
 * returns the first match and throws when there is none.
 */
#include "validator/rules/RuleTables.h"

#include <stdexcept>
#include <string>

namespace pelorin::validator {

std::vector<RuleTable> RuleTables::ua1() {
    return {uaIdentification(), uaGeneral(),  uaStructureTypes(), uaLanguage(),
            uaElements(),       uaDocument(), uaAnnotations(),    uaFonts()};
}

namespace {

const Rule& ruleIn(const std::vector<RuleTable>& tables, std::string_view part,
                   std::string_view clause, int test) {
    for (RuleTable table : tables) {
        for (const Rule& rule : table) {
            if (rule.clause == clause && rule.testNumber == test) {
                // The reference outlives `table` and `tables`, so the rules themselves must be
                // stored elsewhere for longer.
                return rule;
            }
        }
    }
    throw std::logic_error("no " + std::string(part) + " rule " + std::string(clause) + "-" +
                           std::to_string(test));
}

} // namespace

const Rule& RuleTables::sameAs(std::string_view clause, int test) {
    return ruleIn(ua1(), "PDF/UA-1", clause, test);
}

const Rule& RuleTables::sameAsUa2(std::string_view clause, int test) {
    return ruleIn({ua2(), ua2Structure(), ua2Annotations()}, "PDF/UA-2", clause, test);
}

} // namespace pelorin::validator
