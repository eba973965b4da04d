#pragma once

#include <string_view>

namespace pelorin {

// One item of the human review checklist: a WCAG 2.2 success criterion at level A or AA, a check
// specific to tagged PDF, or a reader test. Criteria are fixed at build time (ReviewCatalog) and
// never stored; review records name them by `id`.
struct ReviewCriterion {
    // Stable key: "WCAG-" and the success-criterion number, or an upper-case "PDF-"/"AT-" key.
    std::string_view id;
    // The group the checklist shows the item under.
    std::string_view category;
    // Display title; WCAG rows read "<number> · <short title>".
    std::string_view title;
    // What the reviewer checks and what to record.
    std::string_view guidance;
    // Required items can never be recorded as not applicable.
    bool required = false;

    // The published text the item comes from: WCAG 2.2 for WCAG rows, the Matterhorn Protocol
    // (the PDF/UA conformance testing protocol) for every other row.
    constexpr std::string_view reference() const {
        return id.starts_with("WCAG-") ? wcagReference : matterhornReference;
    }

    static constexpr std::string_view wcagReference = "https://www.w3.org/TR/WCAG22/";
    static constexpr std::string_view matterhornReference =
        "https://pdfa.org/resource/the-matterhorn-protocol/";
};

} // namespace pelorin
