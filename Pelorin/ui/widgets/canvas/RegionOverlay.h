#pragma once

#include "Pelorin/model/structure/RegionDragTracker.h"
#include "Pelorin/ui/widgets/canvas/PageTransform.h"

#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace pelorin {

class PDFCanvas;

// Lies over a canvas's page and takes every press, drag and wheel turn on it: a drag spans a
// rectangle on the shown page, clipped to its crop box, which becomes the region and is handed to
// `choose`. Draws the highlighted rectangles filled and the region dashed, all in page points
// brought into view through the canvas's transform. Crosshair cursor over the whole overlay.
class RegionOverlay final : public QWidget {
    Q_OBJECT

public:
    using Choose = std::function<void(const QRectF&)>;

    explicit RegionOverlay(PDFCanvas& canvas, QWidget* parent = nullptr);

    void setChoose(Choose choose) { choose_ = std::move(choose); }
    // Page points; an empty region is not drawn.
    void setRegion(const QRectF& region);
    const QRectF& region() const { return region_; }
    void setHighlights(std::vector<QRectF> highlights);
    const std::vector<QRectF>& highlights() const { return highlights_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // The canvas's page<->view transform of the shown page; none without a document.
    std::optional<PageTransform> shownTransform() const;
    void track(QPointF point);

    QPointer<PDFCanvas> canvas_;
    Choose choose_;
    QRectF region_;
    std::vector<QRectF> highlights_;
    RegionDragTracker tracker_;
};

} // namespace pelorin
