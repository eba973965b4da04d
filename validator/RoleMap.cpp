/*
 * Resolves a structure type to a standard one by following role maps step by step. The constructor
 * copies /RoleMap into entries_, which target looks up and which the plain standardType and
 * isCircular walk through it. The overload for namespaced types walks the /RoleMapNS dictionaries
 * through mappedInNamespace instead, and hands over to the plain walk as soon as a type has no
 * namespace dictionary. The walks stop after maximumChain steps, so a map that leads back to
 * itself cannot hold them forever.
 */
#include "validator/RoleMap.h"

#include "validator/PdfObjects.h"

#include <algorithm>
#include <array>
#include <set>

namespace pelorin::validator {

namespace {

constexpr std::array<std::string_view, 48> standardTypes = {
    "Document", "Part",  "Art",       "Sect",     "Div",   "BlockQuote", "Caption", "TOC",
    "TOCI",     "Index", "NonStruct", "Private",  "P",     "H",          "H1",      "H2",
    "H3",       "H4",    "H5",        "H6",       "L",     "LI",         "Lbl",     "LBody",
    "Table",    "TR",    "TH",        "TD",       "THead", "TBody",      "TFoot",   "Span",
    "Quote",    "Note",  "Reference", "BibEntry", "Code",  "Link",       "Annot",   "Ruby",
    "RB",       "RT",    "RP",        "Warichu",  "WT",    "WP",         "Figure",  "Formula"};

constexpr std::string_view formType = "Form";

// The standard structure namespace of ISO 32000-2 and its types (14.8.6);
// headings H1, H2, ... of any level are standard there.
constexpr std::string_view pdf2Namespace = "http://iso.org/pdf2/ssn";
constexpr std::string_view pdf17Namespace = "http://iso.org/pdf/ssn";
constexpr std::array<std::string_view, 40> pdf2Types = {"Document",  "DocumentFragment",
                                                        "Part",      "Sect",
                                                        "Div",       "Aside",
                                                        "NonStruct", "P",
                                                        "H",         "Title",
                                                        "FENote",    "Sub",
                                                        "Lbl",       "Span",
                                                        "Em",        "Strong",
                                                        "Link",      "Annot",
                                                        "Form",      "Ruby",
                                                        "RB",        "RT",
                                                        "RP",        "Warichu",
                                                        "WT",        "WP",
                                                        "L",         "LI",
                                                        "LBody",     "Table",
                                                        "TR",        "TH",
                                                        "TD",        "THead",
                                                        "TBody",     "TFoot",
                                                        "Caption",   "Figure",
                                                        "Formula",   "Artifact"};

// Headings go by pattern after the list: H7 and H10 are standard, H0 and H01 are not, and plain H
// is found in the list.
bool isPdf2Standard(std::string_view type) {
    if (std::find(pdf2Types.begin(), pdf2Types.end(), type) != pdf2Types.end()) {
        return true;
    }
    // substr throws when the start lies past the end, so an empty type starts at 0.
    std::string_view level = type.substr(type.empty() ? 0 : 1);
    return type.starts_with("H") && !level.empty() && level[0] != '0' &&
           std::all_of(level.begin(), level.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Role-map chains longer than this are treated as circular; real maps are a few entries deep.
constexpr int maximumChain = 64;

} // namespace

RoleMap::RoleMap(QPDFObjectHandle roleMap) {
    if (!roleMap.isDictionary()) {
        return;
    }
    for (const auto& [key, value] : roleMap.getDictAsMap()) {
        // Keys lose their slash to match the names PdfObjects::name gives. A value that is not a
        // name is kept as an empty optional, so entries() still shows the key.
        entries_[key.substr(1)] = PdfObjects::name(value);
    }
}

bool RoleMap::isStandard(std::string_view type) {
    return type == formType ||
           std::find(standardTypes.begin(), standardTypes.end(), type) != standardTypes.end();
}

// An absent key and a key without a name value give the same result here; entries() tells them
// apart.
std::optional<std::string> RoleMap::target(const std::string& type) const {
    auto found = entries_.find(type);
    return found == entries_.end() ? std::nullopt : found->second;
}

std::optional<std::string> RoleMap::standardType(const std::string& type) const {
    std::string current = type;
    // With A mapped to B and B to H1, the third round returns H1. A standard type returns in the
    // first round, so an entry that remaps it is not followed.
    for (int step = 0; step < maximumChain; ++step) {
        if (isStandard(current)) {
            return current;
        }
        std::optional<std::string> next = target(current);
        if (!next) {
            return std::nullopt;
        }
        current = *next;
    }
    return std::nullopt;
}

std::optional<NamespacedType> RoleMap::mappedInNamespace(const NamespacedType& from) {
    QPDFObjectHandle value =
        PdfObjects::get(PdfObjects::get(from.space, "/RoleMapNS"), "/" + from.type);
    if (std::optional<std::string> name = PdfObjects::name(value)) {
        return NamespacedType{*name, QPDFObjectHandle::newNull()};
    }
    // An array entry needs a name and a namespace, so a shorter one gives nothing; the length is
    // tested before the items are read.
    if (!value.isArray() || value.getArrayNItems() < 2 ||
        !PdfObjects::name(value.getArrayItem(0))) {
        return std::nullopt;
    }
    return NamespacedType{*PdfObjects::name(value.getArrayItem(0)), value.getArrayItem(1)};
}

std::optional<std::string> RoleMap::standardType(const NamespacedType& type) const {
    NamespacedType current = type;
    for (int step = 0; step < maximumChain; ++step) {
        // The rest of the chain runs through /RoleMap with a step count of its own; those entries
        // hold no namespace, so it does not come back here.
        if (!current.space.isDictionary()) {
            return standardType(current.type);
        }
        std::optional<std::string> uri = PdfObjects::textAt(current.space, "/NS");
        // A missing /NS equals neither URI, so such a type can only go on through its /RoleMapNS.
        if ((uri == pdf2Namespace && isPdf2Standard(current.type)) ||
            (uri == pdf17Namespace && isStandard(current.type))) {
            return current.type;
        }
        std::optional<NamespacedType> next = mappedInNamespace(current);
        if (!next) {
            return std::nullopt;
        }
        current = std::move(*next);
    }
    return std::nullopt;
}

// Unlike standardType, this does not stop at standard types: with P mapped to P it gives true,
// while standardType gives P.
bool RoleMap::isCircular(const std::string& type) const {
    std::set<std::string> passed;
    std::string current = type;
    for (int step = 0; step < maximumChain; ++step) {
        if (!passed.insert(current).second) {
            return true;
        }
        std::optional<std::string> next = target(current);
        if (!next) {
            return false;
        }
        current = *next;
    }
    // A chain of maximumChain different types that has not ended is judged circular as well.
    return true;
}

} // namespace pelorin::validator
