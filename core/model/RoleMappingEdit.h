#pragma once

#include "core/json/Json.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace pelorin {

// The 49 roles a custom role may be mapped to, in code-point order: the tag roles of a structure
// plan without "Artifact", plus the further standard structure types of PDF 1.7 (ISO 32000-1,
// 14.8.4) that a plan does not offer.
inline constexpr std::array<std::string_view, 49> standardStructureRoles = {
    "Annot",    "Art",    "BibEntry", "BlockQuote", "Caption", "Code",      "Div",
    "Document", "Figure", "Form",     "Formula",    "H",       "H1",        "H2",
    "H3",       "H4",     "H5",       "H6",         "Index",   "L",         "LBody",
    "LI",       "Lbl",    "Link",     "NonStruct",  "Note",    "P",         "Part",
    "Private",  "Quote",  "RB",       "RP",         "RT",      "Reference", "Ruby",
    "Sect",     "Span",   "TBody",    "TD",         "TFoot",   "TH",        "THead",
    "TOC",      "TOCI",   "TR",       "Table",      "WP",      "WT",        "Warichu"};

// Bytewise order of UTF-8 is code-point order, so the table is searched with binary search.
static_assert(std::ranges::is_sorted(standardStructureRoles));

// One entry of the document's role map: a custom structure role mapped to a standard role.
struct RoleMappingEdit {
    std::string custom;
    std::string standard;

    // An entry is identified by its custom role.
    const std::string& id() const { return custom; }

    // The roles a custom role may be mapped to: `standardStructureRoles`.
    static constexpr const std::array<std::string_view, 49>& standardRoles() {
        return standardStructureRoles;
    }

    static RoleMappingEdit fromJson(const json::ObjectReader& reader);
    json::OrderedValue toJson() const;

    bool operator==(const RoleMappingEdit&) const = default; // role names compare exactly
};

} // namespace pelorin
