#pragma once

#include "core/json/Json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pelorin {

// One instruction in the page content that sets a colour. A colour edit names it by `id`.
struct PDFColorInstruction {
    std::string id;
    std::vector<std::int64_t> pages; // the pages on which it applies
    std::string usage;               // what the colour is for, a word shown to the user; "Fill"
    std::string space;               // the colour space as the PDF names it, e.g. "DeviceCMYK"
    std::string color;               // the present colour, in the text form of a colour edit
    std::optional<bool> drawsText;   // the colour paints text
    std::optional<bool> approximate; // `color` only approximates the instruction's colour

    static PDFColorInstruction fromJson(const json::ObjectReader& reader);
    json::OrderedValue toJson() const;
    // Appends exactly json::encode(toJson()) to `out`, without building the value.
    void appendJson(std::string& out) const;

private:
    // The members in the order both writers write them (json::ObjectWriter, json::ObjectText).
    template <class Writer> Writer& addMembers(Writer& writer) const {
        return writer.add("id", id)
            .add("pages", pages)
            .add("usage", usage)
            .add("space", space)
            .add("color", color)
            .add("draws_text", drawsText)
            .add("approximate", approximate);
    }
};

} // namespace pelorin
