/*
 * Stacks a region overlay on a canvas's viewport and keeps the two in step. The overlay is a child
 * of the viewport but in no layout, so an event filter passes each resize on to it. It is also
 * repainted when the canvas shows a document or page image, because its drawing depends on the
 * canvas's transform.
 */
#include "Pelorin/ui/widgets/canvas/RegionPDFView.h"

#include "Pelorin/ui/widgets/canvas/RegionOverlay.h"

#include <QEvent>
#include <QVBoxLayout>

namespace pelorin {

RegionPDFView::RegionPDFView(QWidget* parent, CanvasOpener opener) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    canvas_ = new PDFCanvas(state_, this, std::move(opener));
    canvas_->setObjectName(QStringLiteral("region.canvas"));
    // The page is driven by the sheet's page control, never by keys on the page itself.
    canvas_->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(canvas_);
    QWidget* area = canvas_->viewport();
    overlay_ = new RegionOverlay(*canvas_, area);
    overlay_->setGeometry(area->rect());
    overlay_->raise();
    area->installEventFilter(this);
    const auto redraw = [this] { overlay_->update(); };
    connect(canvas_, &PDFCanvas::documentShown, overlay_, redraw);
    connect(canvas_, &PDFCanvas::pageImageShown, overlay_, redraw);
}

bool RegionPDFView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == canvas_->viewport() && event->type() == QEvent::Resize) {
        overlay_->setGeometry(canvas_->viewport()->rect());
        overlay_->update();
    }
    // The resize is only observed: returning the base result lets the viewport handle it too.
    return QWidget::eventFilter(watched, event);
}

} // namespace pelorin
