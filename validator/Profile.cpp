#include "validator/Profile.h"

#include "validator/rules/RuleTables.h"

namespace pelorin::validator {

namespace {

constexpr std::string_view subset =
    " validation profile, subset: identification, metadata, fonts, encryption, output intent, "
    "annotations and actions";

std::string pdfaName(const Flavour& flavour) {
    std::string level = flavour.pdfaConformance();
    for (char& letter : level) {
        letter = static_cast<char>(letter - 'a' + 'A');
    }
    return "PDF/A-" + flavour.code.substr(0, 1) + level + std::string(subset);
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
    switch (flavour.pdfaPart()) {
    case 1:
        return {pdfaName(flavour), {pdfa1()}};
    case 2:
        return {pdfaName(flavour), {pdfa2()}};
    case 3:
        return {pdfaName(flavour), {pdfa3()}};
    default:
        return {pdfaName(flavour), {pdfa4()}};
    }
}

} // namespace pelorin::validator
