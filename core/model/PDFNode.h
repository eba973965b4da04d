#pragma once

#include "core/json/Json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pelorin {

// One structure element (tag) of a PDF's tag tree as the engine reports it, with the engine's
// statement of what may be edited on it. The tree is given as a flat list: each node names its
// parent and children by id, and nothing here follows those links.
struct PDFNode {
    std::optional<std::string> objectRef; // the tag's PDF object reference
    std::string id;
    std::string role;          // the structure type as written, possibly a custom role
    std::string effectiveRole; // the role after the document's role map
    std::int64_t depth = 0;    // nesting depth, as the engine counts it
    std::optional<std::int64_t> page;
    std::string label;      // short display text taken from the content
    std::string alt;        // alternative text; empty when none
    std::string language;   // empty when none
    std::string actualText; // replacement text; empty when none
    std::optional<std::string> parent;
    std::vector<std::string> children; // ids, in document order
    bool canReorder = false;
    std::string scope; // of a table header cell: "Row", "Column", "Both"; empty when none
    std::int64_t rowSpan = 0;
    std::int64_t colSpan = 0;
    std::vector<std::string> headers; // ids of the header cells of this cell
    bool canChangeRole = false;
    bool canChangeAlt = false;
    std::optional<std::string> summary; // of a table
    std::optional<std::string> mathml;  // of a formula
    // The engine's description, shown to the user, of what is wrong with the tag's own language
    // entry: one that is present but empty, or that is no language code. Absent when the entry
    // is sound or missing, and in inspections made before the engine reported it.
    std::optional<std::string> languageIssue;

    static PDFNode fromJson(const json::ObjectReader& reader);
    json::OrderedValue toJson() const;

    // Ids, roles and the scope compare exactly; the texts by canonical equivalence.
    bool operator==(const PDFNode& other) const;
};

} // namespace pelorin
