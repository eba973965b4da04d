#pragma once

#include "core/pdf/Affine.h"
#include "core/pdf/PageFrame.h"

#include <QPointF>
#include <QRectF>

namespace pelorin {

// Where one page of a PDF lies in a view. Page points are PDF points in the page's default user
// space (origin bottom-left, y upward); view points are the view's pixels (origin top-left, y
// downward). The page is shown as a viewer displays it: its crop box, turned by its /Rotate,
// `pixelsPerPoint` view pixels per point, with the displayed page's top-left corner at `origin`.
class PageTransform {
public:
    PageTransform() = default;
    PageTransform(const PageFrame& frame, double pixelsPerPoint, QPointF origin);

    const PageFrame& frame() const { return frame_; }
    double pixelsPerPoint() const { return pixelsPerPoint_; }

    QPointF pageToView(QPointF point) const;
    QPointF viewToPage(QPointF point) const;
    // The smallest rectangles holding the mapped corners of `rect`.
    QRectF pageToView(const QRectF& rect) const;
    QRectF viewToPage(const QRectF& rect) const;
    // The displayed page (its crop box) in view points.
    QRectF pageRect() const;

private:
    PageFrame frame_;
    double pixelsPerPoint_ = 1;
    QPointF origin_;
    Affine toView_;
    Affine toPage_;
};

} // namespace pelorin
