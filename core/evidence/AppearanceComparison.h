#pragma once

// The record of comparing the renderings of the source PDF and the validated output page by page:
// repairs must not change how a document looks.

#include "core/json/Json.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pelorin {

// One compared page, identified by `page`.
struct PageAppearanceChange {
    // 1-based page number.
    std::int64_t page = 0;
    // Pixels whose red, green or blue value differs.
    std::int64_t changedPixels = 0;
    // Pixels compared.
    std::int64_t totalPixels = 0;
    // The page's crop box, rotation or rendered size differs.
    bool geometryChanged = false;

    bool changed() const { return changedPixels > 0 || geometryChanged; }

    static PageAppearanceChange fromJson(const json::ObjectReader& reader);
    json::OrderedValue toJson() const;
    friend bool operator==(const PageAppearanceChange&, const PageAppearanceChange&) = default;
};

struct AppearanceComparison {
    // Lowercase hexadecimal SHA-256 of the source and of the output bytes.
    std::string sourceSHA256;
    std::string outputSHA256;
    // "identical", "changed" or "unavailable".
    std::string status;
    // The comparison's scope text, or why no comparison was possible.
    std::string detail;
    // One entry per page in page order; empty when unavailable.
    std::vector<PageAppearanceChange> pages;

    // The numbers of the changed pages, in page order.
    std::vector<std::int64_t> changedPages() const;

    static AppearanceComparison fromJson(const json::ObjectReader& reader);
    json::OrderedValue toJson() const;
    friend bool operator==(const AppearanceComparison& a, const AppearanceComparison& b);
};

} // namespace pelorin
