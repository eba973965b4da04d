#pragma once

#include <QPointF>
#include <QRectF>

#include <map>
#include <vector>

class QPainter;

namespace pelorin {

class PageTransform;

// Rectangles to mark on the pages, in page points, keyed by 1-based page number.
using PageMarkers = std::map<int, std::vector<QRectF>>;

// What the reading-order overlay shows; defined with the document model.
struct ReadingOverlayContext;

// A layer drawn over the shown page through its transform, such as the reading-order overlay.
// It gets the pointer's press, move and leave events on the page; an event it does not take
// reaches the canvas.
class CanvasOverlay {
public:
    virtual ~CanvasOverlay() = default;

    // `page` is 0-based.
    virtual void paint(QPainter& painter, const PageTransform& transform, int page) = 0;
    // Points are page points. True when the overlay takes the event.
    virtual bool press(QPointF point, int page) = 0;
    virtual bool move(QPointF point, int page) = 0;
    virtual void leave() = 0;
};

} // namespace pelorin
