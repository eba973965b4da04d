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

// Role-map chains longer than this are treated as circular; real maps are a few entries deep.
constexpr int maximumChain = 64;

} // namespace

RoleMap::RoleMap(QPDFObjectHandle roleMap) {
    if (!roleMap.isDictionary()) {
        return;
    }
    for (const auto& [key, value] : roleMap.getDictAsMap()) {
        entries_[key.substr(1)] = PdfObjects::name(value);
    }
}

bool RoleMap::isStandard(std::string_view type) {
    return type == formType ||
           std::find(standardTypes.begin(), standardTypes.end(), type) != standardTypes.end();
}

std::optional<std::string> RoleMap::target(const std::string& type) const {
    auto found = entries_.find(type);
    return found == entries_.end() ? std::nullopt : found->second;
}

std::optional<std::string> RoleMap::standardType(const std::string& type) const {
    std::string current = type;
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
    return true;
}

} // namespace pelorin::validator
