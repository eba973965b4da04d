#pragma once

#include "Pelorin/model/panels/ReadingOverlayContext.h"
#include "Pelorin/model/panels/ReadingOverlaySummary.h"
#include "core/structure/ReadingRegion.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace pelorin {

// How a tagged region is drawn: its rectangles filled at `fillAlpha`, then the union outlined
// (a thick two-tone ring around a highlighted one, a thin line otherwise).
struct ReadingRegionDrawing {
    std::vector<PageRectangle> rects;
    double fillAlpha = 0.08;
    bool highlighted = false;

    bool operator==(const ReadingRegionDrawing&) const = default;
};

// A label drawn just above a region's first rectangle.
struct ReadingRegionBadge {
    std::string text;
    PageRectangle at;
    bool untagged = false; // drawn in the untagged colour, else in the region ink

    bool operator==(const ReadingRegionBadge&) const = default;
};

// What the overlay draws on one page, bottom to top: hatched untagged rectangles, tagged
// regions, badges.
struct ReadingOverlayDrawPlan {
    std::vector<PageRectangle> untagged;
    std::vector<ReadingRegionDrawing> tagged;
    std::vector<ReadingRegionBadge> badges;

    bool operator==(const ReadingOverlayDrawPlan&) const = default;
};

// What assistive technology meets of one region: a button that selects its tag when the
// selection is linked, else static text.
struct ReadingRegionElement {
    std::string label;
    std::vector<PageRectangle> rects;
    // The tag a press selects; none for static text.
    std::optional<std::string> pressTag;

    bool operator==(const ReadingRegionElement&) const = default;
};

// The pure decisions of the reading-order overlay for one page. `highlighted` is the selected
// tag with its descendants; `regions` are the page's regions in the order the geometry gave.
namespace ReadingOverlayPresentation {

// The note shown when the selected element is not visible on `page` (1-based); none when it is,
// when the selection is not linked, or for a root without a reading position.
std::optional<std::string> selectionNote(const ReadingOverlayContext& context,
                                         const std::set<std::string>& highlighted,
                                         const std::vector<ReadingRegion>& regions,
                                         std::int64_t page);

ReadingOverlaySummary summary(const std::vector<ReadingRegion>& regions, std::int64_t unverified);

ReadingOverlayDrawPlan drawPlan(const ReadingOverlayContext& context,
                                const std::set<std::string>& highlighted,
                                const std::optional<std::string>& hovered,
                                const std::vector<ReadingRegion>& regions);

std::vector<ReadingRegionElement> elements(const ReadingOverlayContext& context,
                                           const std::set<std::string>& highlighted,
                                           const std::vector<ReadingRegion>& regions);

// The tagged region a click at `point` (page space) picks: none unless the selection is linked,
// and none where regions of different tags tie.
std::optional<ReadingRegion> selectable(const ReadingOverlayContext& context,
                                        const std::vector<ReadingRegion>& regions,
                                        const PagePoint& point);

// The first region of the selection with a rectangle: where revealing it scrolls to.
std::optional<PageRectangle> revealTarget(const std::set<std::string>& highlighted,
                                          const std::vector<ReadingRegion>& regions);

// The longest excerpt of a mark's text an element's label carries, in user-perceived
// characters.
constexpr std::size_t excerptLength = 120;

} // namespace ReadingOverlayPresentation

} // namespace pelorin
