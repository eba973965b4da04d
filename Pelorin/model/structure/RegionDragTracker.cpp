#include "Pelorin/model/structure/RegionDragTracker.h"

#include <algorithm>

namespace pelorin {

std::optional<QRectF> RegionDragTracker::update(QPointF point, const QRectF& cropBox) const {
    if (!anchor_)
        return std::nullopt;
    const QRectF spanned(
        QPointF(std::min(anchor_->x(), point.x()), std::min(anchor_->y(), point.y())),
        QPointF(std::max(anchor_->x(), point.x()), std::max(anchor_->y(), point.y())));
    const QRectF clipped = spanned.intersected(cropBox.normalized());
    if (clipped.isNull() || clipped.width() <= smallestSide || clipped.height() <= smallestSide)
        return std::nullopt;
    return clipped;
}

} // namespace pelorin
