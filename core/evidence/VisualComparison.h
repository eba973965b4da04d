#pragma once

#include "core/evidence/AppearanceComparison.h"
#include "core/evidence/AppearancePages.h"

#include <functional>
#include <optional>
#include <string_view>

namespace pelorin {

// Repairs must not change how a document looks: renders every page of the source and of the
// output and compares the renderings pixel by pixel. Runs synchronously on the caller's thread,
// one page after another, keeping only one page's two renderings at a time.
namespace VisualComparison {

inline constexpr std::string_view scope =
    "Local screen rendering, including visible annotations, at up to 1,600 pixels on the longest "
    "edge. It detects visible changes at this resolution; it does not establish semantic "
    "correctness, printing fidelity or reader behavior.";
inline constexpr std::string_view unavailableDetail =
    "Page counts differ or the PDF could not be rendered.";
inline constexpr std::size_t maximumPages = 1000;

// The comparison of two pages (source first) and, when asked for, the difference picture:
// changed pixels magenta, unchanged ones grey from the source's brightness. Different pixel
// sizes compare no pixel, count the larger pixel count as changed and give no picture.
struct Difference {
    PageAppearanceChange change;
    std::optional<AppearanceRaster> picture;
};
Difference difference(const AppearanceRaster& source, const AppearanceRaster& output,
                      std::int64_t page, bool picture);

// Compares every page. Unreadable PDFs, a source outside 1 to 1,000 pages or different page
// counts give an "unavailable" record without calling `checkCancellation`. Throws LocalError for
// a page that cannot be compared, and whatever `checkCancellation` throws (called before each
// page and after the last); no partial result is returned.
AppearanceComparison compare(AppearancePages& pages, const SharedBytes& source,
                             const SharedBytes& output,
                             const std::function<void()>& checkCancellation);

// The PNG difference picture of page `page` (1-based), or nothing when the two renderings
// differ in size. Throws LocalError "Choose a page present in both PDFs." when a document is
// unreadable or lacks the page.
std::optional<Bytes> preview(AppearancePages& pages, const SharedBytes& source,
                             const SharedBytes& output, std::int64_t page);

} // namespace VisualComparison
} // namespace pelorin
