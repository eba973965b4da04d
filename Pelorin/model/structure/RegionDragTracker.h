#pragma once

#include <QPointF>
#include <QRectF>

#include <optional>

namespace pelorin {

// Follows a rectangle dragged over a page, in page points (default user space, y upward): the
// point where the drag began and, for each later pointer position, the rectangle the two span,
// clipped to the page's crop box. A drag smaller than a point either way after clipping is a
// click and gives no rectangle.
class RegionDragTracker {
public:
    // A region must exceed this many points in width and in height.
    static constexpr double smallestSide = 1;

    void begin(QPointF anchor) { anchor_ = anchor; }
    void end() { anchor_.reset(); }
    bool dragging() const { return anchor_.has_value(); }
    const std::optional<QPointF>& anchor() const { return anchor_; }

    // The rectangle from the anchor to `point` within `cropBox`; none without an anchor, when the
    // two do not meet, or when the clipped rectangle is at most `smallestSide` either way.
    std::optional<QRectF> update(QPointF point, const QRectF& cropBox) const;

private:
    std::optional<QPointF> anchor_;
};

} // namespace pelorin
