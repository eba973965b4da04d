#pragma once

#include "Pelorin/model/panels/ReadingOverlaySummary.h"
#include "Pelorin/ui/widgets/canvas/CanvasOverlay.h"

#include <functional>
#include <memory>

namespace pelorin {

// Holds a canvas's overlay: the reading-order context and the page markers it is given, and the
// layer that draws the context. It is shown while it has a context or markers; hidden, it paints
// nothing and takes no events.
class OverlayHost {
public:
    void setContent(std::shared_ptr<const ReadingOverlayContext> context, PageMarkers markers);
    const std::shared_ptr<const ReadingOverlayContext>& context() const { return context_; }
    const PageMarkers& markers() const { return markers_; }
    bool shown() const { return context_ || !markers_.empty(); }

    // The layer that draws the context over the page; none draws the markers alone. Not owned.
    void setLayer(CanvasOverlay* layer) { layer_ = layer; }

    // Where the layer's counts for the shown page go: the canvas passes them to its state.
    void setReporter(std::function<void(const ReadingOverlaySummary&)> reporter) {
        reporter_ = std::move(reporter);
    }
    void report(const ReadingOverlaySummary& summary) const {
        if (reporter_)
            reporter_(summary);
    }

    // Paints the markers of `page` (0-based), then the layer.
    void paint(QPainter& painter, const PageTransform& transform, int page) const;
    // View points. True when the overlay took the event.
    bool press(QPointF point, const PageTransform& transform, int page) const;
    bool move(QPointF point, const PageTransform& transform, int page) const;
    void leave() const;

private:
    std::shared_ptr<const ReadingOverlayContext> context_;
    PageMarkers markers_;
    CanvasOverlay* layer_ = nullptr;
    std::function<void(const ReadingOverlaySummary&)> reporter_;
};

} // namespace pelorin
