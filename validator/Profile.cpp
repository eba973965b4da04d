#include "validator/Profile.h"

#include "validator/Decimal.h"
#include "validator/rules/PdfaRuleSet.h"
#include "validator/rules/RuleTables.h"

namespace pelorin::validator {

namespace {

// "PDF/A-2B validation profile"; while some rules of the flavour's public set have no check
// yet, the name says how many of them are checked.
std::string pdfaName(const Flavour& flavour) {
    std::string level = flavour.pdfaConformance();
    for (char& letter : level) {
        letter = static_cast<char>(letter - 'a' + 'A');
    }
    std::string name = "PDF/A-" + flavour.code.substr(0, 1) + level + " validation profile";
    std::size_t checked = PdfaRuleSet::implemented(flavour).size();
    std::size_t published = PdfaRuleSet::size(flavour);
    if (checked < published) {
        name += ", subset: " + decimal(static_cast<long long>(checked)) + " of " +
                decimal(static_cast<long long>(published)) + " rules";
    }
    return name;
}

} // namespace

Profile Profile::forFlavour(const Flavour& flavour) {
    using namespace RuleTables;
    if (flavour.code == "ua1") {
        return {"PDF/UA-1 validation profile", ua1()};
    }
    if (flavour.code == "ua2") {
        return {"PDF/UA-2 validation profile", {ua2(), ua2Structure(), ua2Annotations()}};
    }
    return {pdfaName(flavour), {PdfaRuleSet::implemented(flavour)}};
}

} // namespace pelorin::validator
