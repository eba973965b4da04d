#pragma once

#include <optional>

namespace pelorin {

// What the bars, menus and toolbar command on a canvas's page view, and what the canvas state
// reads back from it. Pages are 0-based here; the state shows them 1-based.
class CanvasView {
public:
    virtual ~CanvasView() = default;

    virtual int pageCount() const = 0;
    // The page the view shows, when it shows a document.
    virtual std::optional<int> currentPageIndex() const = 0;
    // The view's scale: 1.0 is actual size at the screen's logical resolution.
    virtual double scaleFactor() const = 0;

    virtual void goToPreviousPage() = 0;
    virtual void goToNextPage() = 0;
    // With automatic scaling on, the page is fitted to the view as the view resizes.
    virtual void setAutoScales(bool on) = 0;
    virtual void setScaleFactor(double scale) = 0;
    // One step of the view's zoom (×1.25), within its smallest and largest scale.
    virtual void zoomIn() = 0;
    virtual void zoomOut() = 0;
};

} // namespace pelorin
