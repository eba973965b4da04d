#pragma once

#include "core/json/Json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pelorin {

struct PDFInspection;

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
    // The structure element the bookmark leads to (ISO 32000-2, 12.3.2.3): in an inspection the
    // id of the tag its structure destination names; in an outline edit the id of a tag or of an
    // element of the draft's structure plan (a heading the bookmark was made from), which the
    // repair writes as the structure destination beside the page. Absent for a bookmark that
    // leads to a page only.
    std::optional<std::string> element = std::nullopt;

    // Checks a whole new outline against the PDF: at most 1000 bookmarks with unique ids, each
    // with a title and a destination (a new bookmark needs a page of the document), and parents
    // that exist in the new outline, without cycles or more than 32 ancestors. Throws LocalError
    // at the first failure; an empty outline is always valid.
    static void validate(const std::vector<OutlineEntry>& outline, const PDFInspection& inspection);

    static OutlineEntry fromJson(const json::ObjectReader& reader);
    json::OrderedValue toJson() const;

    // Ids compare exactly, the title by canonical equivalence.
    bool operator==(const OutlineEntry& other) const;
};

} // namespace pelorin
