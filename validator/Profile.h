#pragma once

#include "validator/Flavour.h"
#include "validator/Rule.h"

#include <string>
#include <vector>

namespace pelorin::validator {

// The rules a flavour is checked against and the profile name the report gives them. PDF/UA-1
// and PDF/UA-2 are checked against their public rule sets; a PDF/A flavour against the rules of
// its public set that have a check so far, and its profile name says how many those are.
struct Profile {
    std::string name;
    std::vector<RuleTable> tables;

    static Profile forFlavour(const Flavour& flavour);
};

} // namespace pelorin::validator
