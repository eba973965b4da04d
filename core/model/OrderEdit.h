#pragma once

#include "core/json/Json.h"

#include <string>
#include <vector>

namespace pelorin {

// A new reading order of the children of one existing structure element.
struct OrderEdit {
    std::string id;                    // PDFNode.id of the element
    std::vector<std::string> children; // PDFNode.id of every child, each once, in the new order

    static OrderEdit fromJson(const json::ObjectReader& reader);
    json::OrderedValue toJson() const;

    bool operator==(const OrderEdit&) const = default; // ids compare exactly
};

} // namespace pelorin
