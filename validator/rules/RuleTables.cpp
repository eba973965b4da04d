#include "validator/rules/RuleTables.h"

#include <stdexcept>
#include <string>

namespace pelorin::validator {

std::vector<RuleTable> RuleTables::ua1() {
    return {uaIdentification(), uaGeneral(),  uaStructureTypes(), uaLanguage(),
            uaElements(),       uaDocument(), uaAnnotations(),    uaFonts()};
}

const Rule& RuleTables::sameAs(std::string_view clause, int test) {
    for (RuleTable table : ua1()) {
        for (const Rule& rule : table) {
            if (rule.clause == clause && rule.testNumber == test) {
                return rule;
            }
        }
    }
    throw std::logic_error("no PDF/UA-1 rule " + std::string(clause) + "-" + std::to_string(test));
}

} // namespace pelorin::validator
