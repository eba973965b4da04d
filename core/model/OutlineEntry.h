#pragma once

#include "core/json/Json.h"

#include <cstdint>
#include <optional>
#include <string>

namespace pelorin {

// One bookmark of a PDF's outline. In an inspection it describes the outline as it is; in the edit
// draft a list of them replaces the whole outline, in list order (children of one parent in the
// order they appear).
struct OutlineEntry {
    std::string id;                    // unique within a list
    std::optional<std::string> parent; // id of the parent bookmark; absent at the top level
    std::string title;
    // Page of the destination. In an outline edit an absent page keeps an existing bookmark's
    // destination as it is.
    std::optional<std::int64_t> page;

    static OutlineEntry fromJson(const json::ObjectReader& reader);
    json::OrderedValue toJson() const;

    // Ids compare exactly, the title by canonical equivalence.
    bool operator==(const OutlineEntry& other) const;
};

} // namespace pelorin
