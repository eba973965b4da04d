#pragma once

#include "core/json/Json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pelorin {

// What the engine reports about the page layout of one document for the advice-only checks:
// text drawn invisibly, lines and words that differ from their surroundings only by colour, and
// phrases that refer to colour. Page numbers count from 1 and are taken as they stand.
struct AdvisoryFacts {
    // A line, or some words of a line, that differ from their surroundings only by colour.
    struct ColorLine {
        std::int64_t page = 0;
        // "words" when some words differ from the rest of their line; anything else means the
        // whole line differs from its neighbouring lines.
        std::string kind;
        std::string text;
        std::string color;         // in the engine's notation, shown unchanged, never parsed
        std::string neighborColor; // the colour of the surrounding text, shown unchanged
        std::optional<std::string> context = std::nullopt; // helps the reader find the place

        static ColorLine fromJson(const json::ObjectReader& reader);
        json::OrderedValue toJson() const;
        bool operator==(const ColorLine& other) const;
    };

    // A phrase that refers to a colour, such as a sentence pointing to a chart's red items.
    struct ColorPhrase {
        std::int64_t page = 0;
        std::string phrase;
        std::string context; // the sentence or surrounding words it stands in

        static ColorPhrase fromJson(const json::ObjectReader& reader);
        json::OrderedValue toJson() const;
        bool operator==(const ColorPhrase& other) const;
    };

    // A run of text that is in the file but does not show on the page.
    struct Invisible {
        std::int64_t page = 0;
        bool overImage = false; // lies over an image, as a recognised layer over a scan does
        std::string text;

        static Invisible fromJson(const json::ObjectReader& reader);
        json::OrderedValue toJson() const;
        bool operator==(const Invisible& other) const;
    };

    std::vector<ColorLine> colorLines;     // in the engine's order
    std::vector<ColorPhrase> colorPhrases; // in the engine's order
    std::vector<Invisible> invisible;      // in the engine's order
    // Empty when the engine gathered all facts; otherwise the sentence saying why they are
    // missing or incomplete.
    std::string reason;

    static AdvisoryFacts fromJson(const json::ObjectReader& reader);
    json::OrderedValue toJson() const;
    bool operator==(const AdvisoryFacts& other) const;
};

} // namespace pelorin
