/*
 * Builds the page-to-view map once and inverts it for the way back, so both directions agree.
 */
#include "Pelorin/ui/widgets/canvas/PageTransform.h"

#include <QPolygonF>

namespace pelorin {

namespace {

QPointF apply(const Affine& map, QPointF point) {
    return {map.x(point.x(), point.y()), map.y(point.x(), point.y())};
}

// The y flip and any page turn make corners change places, so all four are mapped and boxed
// instead of trusting two of them.
QRectF bounds(const Affine& map, const QRectF& rect) {
    const QPolygonF corners{apply(map, rect.topLeft()), apply(map, rect.topRight()),
                            apply(map, rect.bottomRight()), apply(map, rect.bottomLeft())};
    return corners.boundingRect();
}

} // namespace

// Scales first, then shifts, so the origin is not scaled: with origin (24, 24) the displayed
// page's corner lands there at any zoom. `toPage_` is made from `toView_`, which must stay
// declared before it.
PageTransform::PageTransform(const PageFrame& frame, double pixelsPerPoint, QPointF origin)
    : frame_(frame), pixelsPerPoint_(pixelsPerPoint), origin_(origin),
      toView_(frame.toDevice(pixelsPerPoint, pixelsPerPoint)
                  .then(Affine{1, 0, 0, 1, origin.x(), origin.y()})),
      toPage_(toView_.inverted()) {}

QPointF PageTransform::pageToView(QPointF point) const {
    return apply(toView_, point);
}

QPointF PageTransform::viewToPage(QPointF point) const {
    return apply(toPage_, point);
}

QRectF PageTransform::pageToView(const QRectF& rect) const {
    return bounds(toView_, rect);
}

QRectF PageTransform::viewToPage(const QRectF& rect) const {
    return bounds(toPage_, rect);
}

QRectF PageTransform::pageRect() const {
    return {origin_, QSizeF(frame_.displayWidth() * pixelsPerPoint_,
                            frame_.displayHeight() * pixelsPerPoint_)};
}

} // namespace pelorin
