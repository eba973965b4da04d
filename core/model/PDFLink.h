#pragma once

#include "core/json/Json.h"

#include <cstdint>
#include <string>

namespace pelorin {

// One link annotation as the engine reports it. Label edits name it by `id`.
struct PDFLink {
    std::string id;
    std::int64_t page = 0; // the page that carries the link
    std::string label;     // the current accessible label; empty when none

    static PDFLink fromJson(const json::ObjectReader& reader);
    json::OrderedValue toJson() const;
};

} // namespace pelorin
