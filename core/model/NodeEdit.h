#pragma once

#include "core/base/SharedList.h"
#include "core/json/Json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pelorin {

// The edit of one existing structure element. Every present property replaces the element's
// property, also when it is an empty text, an empty list or a span of any value; an absent one
// leaves it as it is.
struct NodeEdit {
    std::string id; // PDFNode.id of the element
    std::optional<std::string> role;
    std::optional<std::string> alt;
    std::optional<std::string> language;
    std::optional<std::string> actualText;
    std::optional<std::string> scope; // of a header cell: "Row", "Column", "Both" or empty
    std::optional<std::int64_t> rowSpan;
    std::optional<std::int64_t> colSpan;
    std::optional<std::vector<std::string>> headers; // ids of the cell's header cells
    std::optional<std::string> mathml;

    // True when the edit changes nothing: every property is absent.
    bool isEmpty() const;

    // Checks the values of a draft's element edits, whatever elements they name: a language that
    // is empty or a language tag, a scope of "Row", "Column", "Both" or empty, spans from 1 to
    // 1,000. Throws LocalError at the first failure.
    static void validate(const SharedList<NodeEdit>& edits);

    static NodeEdit fromJson(const json::ObjectReader& reader);
    json::OrderedValue toJson() const;

    // Ids, roles and header ids compare exactly, the other texts by canonical equivalence.
    bool operator==(const NodeEdit& other) const;
};

} // namespace pelorin
