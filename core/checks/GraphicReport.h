#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pelorin {

// Painted shapes of one page, kind and pair of colours whose contrast falls below 3:1 (WCAG 2
// non-text contrast). Identified by `id`.
struct GraphicIssue {
    // The non-text contrast threshold, the same for every finding.
    static constexpr double required = 3.0;

    std::int64_t page = 0;  // 1-based
    std::string kind;       // "widget" for form-field borders, "graphic" for everything else
    std::string foreground; // the shape's colour as rendered, "#RRGGBB"
    std::string adjacent;   // the colour most common around it
    double ratio = 1;
    std::int64_t count = 1;                 // shapes merged into this finding
    std::vector<std::string> colorIDs;      // distinct colour instructions, ascending
    std::vector<std::vector<double>> boxes; // [x0, y0, x1, y1] in page space, as met

    // Page, kind and both colours joined by ":" (such as "2:graphic:#C8C8C8:#FFFFFF"); a
    // dismissal stored under it lapses when a colour changes.
    std::string id() const;
    bool isFormBorder() const { return kind == "widget"; }

    bool operator==(const GraphicIssue&) const = default;
};

// The result of measuring the painted shapes of a document. A plain value, not stored.
struct GraphicReport {
    std::vector<GraphicIssue> items;   // on a plain surrounding, by page, then ratio ascending
    std::vector<GraphicIssue> complex; // on a mixed surrounding, sorted the same way
    std::int64_t measured = 0;         // sampled, with a ratio of at least 1.05
    std::int64_t invisible = 0;        // sampled, below 1.05: painted in the colour around it
    std::int64_t unmeasured = 0;       // no usable colour or sample
    std::int64_t textPanels = 0;       // filled areas under selectable text
    std::int64_t rules = 0;            // straight rules, not measured
};

} // namespace pelorin
