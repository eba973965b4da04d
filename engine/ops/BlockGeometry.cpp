/*
 * Measures text blocks by the bounds of their runs: edges, rows and type size. Bounds are four
 * numbers, with the left and right edges at 0 and 2 and the lower and upper ones at 1 and 3;
 * anything else measures as 0. Runs are grouped into lines by comparing their middles with a share
 * of their heights.
 */
#include "engine/ops/BlockGeometry.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace pelorin::engine {

double BlockGeometry::height(const PDFContentItem& item) {
    const auto& b = item.bounds;
    return b && b->size() == 4 ? (*b)[3] - (*b)[1] : 0;
}

double BlockGeometry::left(const PDFContentItem& item) {
    const auto& b = item.bounds;
    return b && b->size() == 4 ? (*b)[0] : 0;
}

double BlockGeometry::right(const PDFContentItem& item) {
    const auto& b = item.bounds;
    return b && b->size() == 4 ? (*b)[2] : 0;
}

double BlockGeometry::middle(const PDFContentItem& item) {
    const auto& b = item.bounds;
    return b && b->size() == 4 ? ((*b)[1] + (*b)[3]) / 2 : 0;
}

std::size_t BlockGeometry::lineCount(const PDFContentItem& item) {
    std::vector<double> rows;
    if (item.children) {
        for (const auto& run : *item.children) {
            const auto y = middle(run);
            // Each run is compared with all rows so far, so a run that returns to an earlier row
            // is not counted twice. With a row at 700, a run 10 high joins it at 704 (4 < 5) but
            // opens a new row at 706.
            if (std::none_of(rows.begin(), rows.end(),
                             [&](double row) { return std::abs(row - y) < height(run) / 2; })) {
                rows.push_back(y);
            }
        }
    }
    return std::max<std::size_t>(rows.size(), 1);
}

std::vector<std::vector<const PDFContentItem*>> BlockGeometry::lines(const PDFContentItem& item) {
    if (!item.children || item.children->empty()) {
        return {{&item}};
    }
    // The result points into the item's children, so the item must outlive it and stay unchanged.
    std::vector<const PDFContentItem*> runs;
    runs.reserve(item.children->size());
    for (const auto& run : *item.children) {
        runs.push_back(&run);
    }
    return lines(runs);
}

std::vector<std::vector<const PDFContentItem*>>
BlockGeometry::lines(const std::vector<const PDFContentItem*>& runs) {
    std::vector<std::vector<const PDFContentItem*>> found;
    for (const auto* run : runs) {
        const auto* start = found.empty() ? nullptr : found.back().front();
        // Only the last line's first run is compared, so small shifts from run to run cannot add
        // up. A raised run 6 high at 704 stays with a first run 12 high at 700, as 4 < 6. Unlike
        // in lineCount, a run that goes back to an earlier line starts a new one.
        if (start == nullptr ||
            std::abs(middle(*run) - middle(*start)) >= std::max(height(*run), height(*start)) / 2) {
            found.emplace_back();
        }
        found.back().push_back(run);
    }
    return found;
}

double BlockGeometry::size(const PDFContentItem& run) {
    return run.size && *run.size > 0 ? *run.size : height(run);
}

double BlockGeometry::textSize(const PDFContentItem& item) {
    if (!item.children || item.children->empty()) {
        return size(item);
    }
    std::vector<double> sizes;
    sizes.reserve(item.children->size());
    for (const auto& run : *item.children) {
        sizes.push_back(size(run));
    }
    // For an even count this is the upper of the two middle values: 9, 10, 12, 14 gives 12. The
    // early return above ensures there is at least one size.
    const auto middleRun = sizes.begin() + static_cast<std::ptrdiff_t>(sizes.size() / 2);
    std::nth_element(sizes.begin(), middleRun, sizes.end());
    return *middleRun;
}

} // namespace pelorin::engine
