/*
 * Draws a canvas's overlay and forwards pointer events to its layer. Markers are painted here as
 * rings, and the layer then paints over them. Pointer positions are converted from view to page
 * coordinates before the layer sees them.
 */
#include "Pelorin/ui/widgets/canvas/OverlayHost.h"

#include "Pelorin/ui/widgets/canvas/PageTransform.h"
#include "Pelorin/ui/widgets/canvas/ReadingOverlayView.h"

#include <QPainter>

namespace pelorin {

void OverlayHost::setContent(std::shared_ptr<const ReadingOverlayContext> context,
                             PageMarkers markers) {
    context_ = std::move(context);
    markers_ = std::move(markers);
}

void OverlayHost::paint(QPainter& painter, const PageTransform& transform, int page) const {
    if (!shown())
        return;
    // Markers are keyed by 1-based page number: page index 0 looks under 1.
    if (const auto found = markers_.find(page + 1); found != markers_.end()) {
        // Save and restore keep the antialiasing hint from reaching the layer's painting.
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        for (const QRectF& rect : found->second)
            ReadingOverlayView::drawRing(painter, transform.pageToView(rect));
        painter.restore();
    }
    if (layer_)
        layer_->paint(painter, transform, page);
}

// False when hidden or without a layer, so the canvas handles the click itself.
bool OverlayHost::press(QPointF point, const PageTransform& transform, int page) const {
    return shown() && layer_ && layer_->press(transform.viewToPage(point), page);
}

bool OverlayHost::move(QPointF point, const PageTransform& transform, int page) const {
    return shown() && layer_ && layer_->move(transform.viewToPage(point), page);
}

void OverlayHost::leave() const {
    if (shown() && layer_)
        layer_->leave();
}

} // namespace pelorin
