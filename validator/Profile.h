#pragma once

#include "validator/Flavour.h"
#include "validator/Rule.h"

#include <string>
#include <vector>

namespace pelorin::validator {

// The rules a flavour is checked against and the profile name the report gives them. PDF/UA-1
// is checked against its public rule set; PDF/UA-2 against the part of its set implemented so
// far and the PDF/A flavours against the rules a remediation can break, and their profile
// names say so.
struct Profile {
    std::string name;
    std::vector<RuleTable> tables;

    static Profile forFlavour(const Flavour& flavour);
};

} // namespace pelorin::validator
