#pragma once

#include "core/json/Json.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace pelorin {

// One element of a structure plan: the editable draft of a document's tag tree. A plan is a flat
// list; the tree is given by each element's parent, and the list order is the reading order
// (children of one parent are read in the order they stand in the list). The record enforces
// nothing; rules on a whole plan are checked when the plan is validated.
struct StructureItem {
    // The node id of the tag the element was taken from, or a fresh upper-case UUID.
    std::string id;
    std::string role; // one of `roles()`
    std::optional<std::string> parent;
    // Ids of the page-content items the element holds directly, in reading order; empty for
    // elements taken from existing tags.
    std::vector<std::string> content;
    std::optional<std::string> alt;
    std::optional<std::string> language;
    std::optional<std::string> actualText;
    std::optional<std::string> scope; // of a header cell: "Row", "Column", "Both" or empty
    std::optional<std::int64_t> rowSpan;
    std::optional<std::int64_t> colSpan;
    std::optional<std::vector<std::string>> headers; // ids of the cell's header cells
    std::optional<std::string> summary;              // of a table
    // Ids of existing tags combined or removed into this element, in the order they were added;
    // separating restores the last one first.
    std::optional<std::vector<std::string>> merges;

    // An element with these four values and every other field absent.
    static StructureItem make(std::string id, std::string role, std::optional<std::string> parent,
                              std::vector<std::string> content);

    // A copy normalised for change detection: present but empty texts and lists become absent,
    // and spans of 1 become absent. Two plans differ when the lists of their comparable forms do.
    StructureItem comparable() const;

    // The 39 roles a plan may use, in their fixed order. "Artifact" is not a tag: it marks page
    // content as an artifact.
    static const std::vector<std::string>& roles();
    // The 17 roles a role picker offers first.
    static const std::vector<std::string>& commonRoles();
    // The roles whose elements may be combined with their next sibling.
    static const std::set<std::string, std::less<>>& combinableRoles();

    static StructureItem fromJson(const json::ObjectReader& reader);
    json::OrderedValue toJson() const;

    // Ids and roles compare exactly, the other texts by canonical equivalence.
    bool operator==(const StructureItem& other) const;
};

} // namespace pelorin
