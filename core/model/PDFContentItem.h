#pragma once

#include "core/json/Json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pelorin {

// One item of page content that a structure plan for an untagged PDF can assign to elements.
//
// Items nest (a text item's runs are items too). Reading, writing and comparing follow that
// nesting, so their depth is bounded by the nesting of the JSON the items were read from, which
// the parser limits for every untrusted document.
struct PDFContentItem {
    std::string id;
    std::int64_t page = 0;
    std::string kind; // "text", "form", "link" or any other kind
    std::string text; // empty when none
    std::optional<std::vector<double>> bounds;
    // The runs into which a text item can be split, in reading order.
    std::optional<std::vector<PDFContentItem>> children;
    // The size a text item is set in: the height of one em on the page, in points (the median
    // over a block's runs); none where unknown. Unlike the height of `bounds`, it does not depend
    // on how tall a font says its glyphs are.
    std::optional<double> size;

    static PDFContentItem fromJson(const json::ObjectReader& reader);
    json::OrderedValue toJson() const;

    // Ids and kinds compare exactly, the text by canonical equivalence, children included.
    bool operator==(const PDFContentItem& other) const;
};

} // namespace pelorin
