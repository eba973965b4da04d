/*
 * Turns left-button drags over the canvas into a rectangle on the page and paints that rectangle
 * with the highlights. A press starts the tracker, and moves and the release go through track(),
 * which stores the new region, reports it and asks for a repaint. Rectangles are kept in page
 * points and converted with the canvas's current transform at each use, so without a transform
 * nothing is drawn or tracked.
 */
#include "Pelorin/ui/widgets/canvas/RegionOverlay.h"

#include "Pelorin/ui/widgets/Brand.h"
#include "Pelorin/ui/widgets/canvas/PDFCanvas.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace pelorin {

namespace {

constexpr float highlightAlpha = 0.16f;
constexpr double regionLine = 1.5;
// Dashes of the region's outline, in points: 5 drawn, 3 left out.
constexpr double dashOn = 5;
constexpr double dashOff = 3;

// Normalizing orders the corners, so width and height are not negative: corners (200, 300) and (0,
// 0) give a box from (0, 0) to (200, 300).
QRectF cropBoxOf(const PageTransform& transform) {
    const PageRect& box = transform.frame().cropBox;
    return QRectF(QPointF(box.x0, box.y0), QPointF(box.x1, box.y1)).normalized();
}

} // namespace

RegionOverlay::RegionOverlay(PDFCanvas& canvas, QWidget* parent)
    : QWidget(parent), canvas_(&canvas) {
    setObjectName(QStringLiteral("region.overlay"));
    setCursor(Qt::CrossCursor);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_NoSystemBackground);
}

std::optional<PageTransform> RegionOverlay::shownTransform() const {
    if (!canvas_)
        return std::nullopt;
    return canvas_->pageTransform();
}

// Doesn't call choose_, so the owner can set the region in answer to a choice without starting a
// loop.
void RegionOverlay::setRegion(const QRectF& region) {
    if (region == region_)
        return;
    region_ = region;
    update();
}

void RegionOverlay::setHighlights(std::vector<QRectF> highlights) {
    if (highlights == highlights_)
        return;
    highlights_ = std::move(highlights);
    update();
}

void RegionOverlay::paintEvent(QPaintEvent*) {
    const std::optional<PageTransform> transform = shownTransform();
    if (!transform)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor ink = Brand::accent.in(Brand::isDark(palette()));
    QColor fill = ink;
    fill.setAlphaF(highlightAlpha);
    for (const QRectF& highlight : highlights_)
        painter.fillRect(transform->pageToView(highlight), fill);
    if (!region_.isEmpty()) {
        QPen pen(ink, regionLine);
        // Qt counts dash lengths in pen widths, hence the division: 5 / 1.5 is about 3.33 widths,
        // which comes out as 5 again when drawn.
        pen.setDashPattern({dashOn / regionLine, dashOff / regionLine});
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(transform->pageToView(region_));
    }
}

void RegionOverlay::mousePressEvent(QMouseEvent* event) {
    // Accepted before the checks, so presses of other buttons are also kept from the widgets
    // beneath, though they start no drag.
    event->accept();
    const std::optional<PageTransform> transform = shownTransform();
    if (!transform || event->button() != Qt::LeftButton)
        return;
    tracker_.begin(transform->viewToPage(event->position()));
}

void RegionOverlay::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    track(event->position());
}

void RegionOverlay::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    // Must come before end(), as track() ignores points when no drag is running and the last
    // stretch would be lost.
    track(event->position());
    tracker_.end();
}

void RegionOverlay::wheelEvent(QWheelEvent* event) {
    // The page is fitted and stays the one asked for: the wheel neither scrolls nor turns it.
    event->accept();
}

void RegionOverlay::track(QPointF point) {
    const std::optional<PageTransform> transform = shownTransform();
    if (!transform || !tracker_.dragging())
        return;
    const std::optional<QRectF> region =
        tracker_.update(transform->viewToPage(point), cropBoxOf(*transform));
    if (!region)
        return;
    // Stored before choose_ runs, so a callback that reads region() sees the new value, and one
    // that sets a different region is not overwritten afterwards.
    region_ = *region;
    if (choose_)
        choose_(*region);
    update();
}

} // namespace pelorin
