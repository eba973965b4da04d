#pragma once

#include "core/json/Json.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pelorin {

struct ContrastReport;

// The contrast part of the evidence of one validation pass: the text contrast measurement of the
// exact output, condensed into counts and a bounded list of failing lines, with the failing count
// of the source for comparison. A failed measurement is recorded as "unavailable" with a reason.
struct ContrastEvidence {
    // One failing line: where and how badly contrast fails, never what the line says.
    struct Line {
        std::int64_t page = 0;
        std::string foreground;
        std::string background;
        double ratio = 0;
        double required = 0;

        static Line fromJson(const json::ObjectReader& reader);
        json::OrderedValue toJson() const;
        friend bool operator==(const Line&, const Line&) = default;
    };

    // Lowercase hexadecimal SHA-256 of the output the measurement describes.
    std::string outputSHA256;
    // "measured" or "unavailable".
    std::string status;
    // The measurement's scope text when measured, the reason when unavailable.
    std::string detail;
    std::int64_t measuredLines = 0;
    // All failing lines of the output, not only those listed.
    std::int64_t failingLines = 0;
    std::int64_t complexBackgroundLines = 0;
    std::int64_t hiddenLines = 0;
    std::int64_t pagesWithoutText = 0;
    bool truncated = false;
    // Failing lines of the source; absent when no source report was given.
    std::optional<std::int64_t> sourceFailingLines;
    // The first failing lines of the output, in the report's order.
    std::vector<Line> failing;

    static constexpr std::size_t maximumLinesListed = 200;

    // The record of a completed measurement of the output; `source` is the source's report, or
    // null when the caller has none.
    static ContrastEvidence measured(const ContrastReport& output, const ContrastReport* source,
                                     std::string outputSHA256);
    // The record of a measurement that could not complete, with the reason.
    static ContrastEvidence unavailable(std::string reason, std::string outputSHA256);

    static ContrastEvidence fromJson(const json::ObjectReader& reader);
    json::OrderedValue toJson() const;

    friend bool operator==(const ContrastEvidence& a, const ContrastEvidence& b);
};

} // namespace pelorin
