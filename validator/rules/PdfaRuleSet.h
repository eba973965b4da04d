#pragma once

#include "validator/Flavour.h"
#include "validator/Rule.h"

#include <span>
#include <string_view>
#include <vector>

namespace pelorin::validator {

// The check of one public PDF/A rule. The parts of ISO 19005 ("1", "23", "234", ...) whose rule
// under this clause and test number states the requirement the check tests: the clause numbers
// of the parts differ, so a check names each part it serves.
struct PdfaCheck {
    std::string_view parts;
    std::string_view clause;
    int testNumber;
    RuleCheck check;
};

using PdfaCheckTable = std::span<const PdfaCheck>;

// The public PDF/A rule sets, one per flavour, with the sets' own clause and test numbers and
// texts, joined with the checks of the families of rules built so far.
namespace PdfaRuleSet {

// The rules of the flavour's public set that have a check, in clause order. Built once; throws
// std::logic_error when two checks claim one rule.
RuleTable implemented(const Flavour& flavour);
// The number of rules in the flavour's public set, of all clauses or of one.
std::size_t size(const Flavour& flavour, std::string_view clause = {});
// Whether some flavour of the part has a public rule under this clause and test number.
bool isPublic(int part, std::string_view clause, int testNumber);
// Every check table, for the tests.
std::vector<PdfaCheckTable> checkTables();

} // namespace PdfaRuleSet

} // namespace pelorin::validator
