#pragma once

#include "core/json/Json.h"

#include <cstdint>
#include <optional>
#include <string>

namespace pelorin {

// One link annotation as the engine reports it. Label edits name it by `id`.
struct PDFLink {
    std::string id;
    std::int64_t page = 0; // the page that carries the link
    std::string label;     // the current accessible label; empty when none
    // Where the link leads, as far as the engine can tell: the page of its destination in this
    // document, or the address of its URI action. Neither for any other action, a destination
    // that leads nowhere here, or an inspection stored before links carried them.
    std::optional<std::int64_t> targetPage = {};
    std::optional<std::string> targetURI = {};

    static PDFLink fromJson(const json::ObjectReader& reader);
    json::OrderedValue toJson() const;
};

} // namespace pelorin
