#pragma once

#include "core/json/Json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pelorin {

// One piece of marked page content: of a tag (the inspection's marks per tag) or of no tag (its
// unmarked content). Marks are listed, never looked up, so they have no identity.
struct PDFMark {
    std::optional<std::int64_t> page;
    std::string kind; // "text" for text content
    std::string text;
    std::optional<std::vector<double>> bounds; // normally x0, y0, x1, y1 in page space
    std::optional<std::string> ref;            // the engine's identifier of the marked content

    static PDFMark fromJson(const json::ObjectReader& reader);
    json::OrderedValue toJson() const;
    // Appends exactly json::encode(toJson()) to `out`, without building the value.
    void appendJson(std::string& out) const;

    // The kind and reference compare exactly, the text by canonical equivalence.
    bool operator==(const PDFMark& other) const;

private:
    // The members in the order both writers write them (json::ObjectWriter, json::ObjectText).
    template <class Writer> Writer& addMembers(Writer& writer) const {
        return writer.add("page", page)
            .add("kind", kind)
            .add("text", text)
            .add("bounds", bounds)
            .add("ref", ref);
    }
};

} // namespace pelorin
