/*
 * Shows a page on a PDFCanvas with a transparent overlay on its viewport that outlines one
 * recognised line. show() gives the page to the canvas and the line to the overlay. When it
 * paints, the overlay turns the line's box into page points and those into view positions, using
 * the canvas's transform at that moment. Whatever moves the page in the view, such as new content,
 * scrolling or resizing, must therefore repaint the overlay.
 */
#include "Pelorin/ui/drafting/OCRPage.h"

#include "Pelorin/ui/widgets/Brand.h"
#include "Pelorin/ui/widgets/canvas/CanvasContent.h"
#include "core/pdf/OCRPageRenderer.h"

#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

namespace pelorin {

// Draws the line's box over the canvas's page; lets every pointer event through to the page.
class OCRLineOutline final : public QWidget {
public:
    static constexpr double lineWidth = 1.5;

    OCRLineOutline(PDFCanvas& canvas, QWidget* parent) : QWidget(parent), canvas_(&canvas) {
        setObjectName(QStringLiteral("ocr.outline"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // Qt must not fill the overlay's background, or it would cover the page beneath.
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

    void setLine(int pageIndex, std::optional<OCRLine> line) {
        pageIndex_ = pageIndex;
        line_ = std::move(line);
        update();
    }

    // Gives the box in page points, or none while the canvas is gone, no line is set, another page
    // is showing or the page has no transform yet. Being worked out on each call, it needs no
    // reset when the canvas moves to another page.
    std::optional<QRectF> rectangle() const {
        // Only on the line's own page, once it is shown.
        if (!canvas_ || !line_ || canvas_->currentPageIndex() != pageIndex_)
            return std::nullopt;
        const std::optional<PageTransform> transform = canvas_->pageTransform();
        if (!transform)
            return std::nullopt;
        const PageFrame& frame = transform->frame();
        const PageRect box =
            OCRPageRenderer::sourceRectangle(*line_, frame.cropBox, frame.rotation);
        // A box typed as something other than a number is not drawn.
        for (const double value : {box.x0, box.y0, box.x1, box.y1}) {
            if (!std::isfinite(value))
                return std::nullopt;
        }
        // Puts the corners in order, whichever way round they come: (100, 700) and (40, 720) give
        // a rectangle from 40 to 100 and from 700 to 720.
        return QRectF(QPointF(box.x0, box.y0), QPointF(box.x1, box.y1)).normalized();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const std::optional<QRectF> box = rectangle();
        if (!box)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The accent is chosen for the light or dark palette at each paint, so a theme change
        // needs no further handling.
        painter.setPen(QPen(Brand::accent.in(Brand::isDark(palette())), lineWidth));
        painter.setBrush(Qt::NoBrush);
        // The transform is present here because rectangle() has just returned a box. The box is
        // converted before it is drawn, so the stroke keeps its width at any zoom.
        painter.drawRect(canvas_->pageTransform()->pageToView(*box));
    }

private:
    QPointer<PDFCanvas> canvas_;
    int pageIndex_ = 0;
    std::optional<OCRLine> line_;
};

OCRPage::OCRPage(QWidget* parent, CanvasOpener opener) : QWidget(parent) {
    setObjectName(QStringLiteral("ocr.page"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    canvas_ = new PDFCanvas(state_, this, std::move(opener));
    canvas_->setObjectName(QStringLiteral("ocr.canvas"));
    canvas_->setAccessibleName(tr("Scanned page"));
    // The page is the selected line's: keys and the wheel never turn it.
    canvas_->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(canvas_);
    QWidget* area = canvas_->viewport();
    outline_ = new OCRLineOutline(*canvas_, area);
    // No layout manages the overlay, so its size is set here and again in eventFilter() on each
    // resize.
    outline_->setGeometry(area->rect());
    outline_->raise();
    // Installed last, since eventFilter() uses both the canvas and the outline.
    area->installEventFilter(this);
    const auto redraw = [this] { outline_->update(); };
    connect(canvas_, &PDFCanvas::documentShown, outline_, redraw);
    connect(canvas_, &PDFCanvas::pageImageShown, outline_, redraw);
    for (QScrollBar* bar : {canvas_->horizontalScrollBar(), canvas_->verticalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, outline_, redraw);
}

void OCRPage::show(const std::optional<SharedBytes>& data, const std::string& identity,
                   std::int64_t page, const std::optional<OCRLine>& line) {
    CanvasContent content;
    content.data = data;
    content.identity = identity;
    content.page = page;
    canvas_->setContent(content);
    // The overlay counts pages from 0 as the canvas does, so page 3 becomes index 2. Setting the
    // line before the new page is up is harmless, because nothing is outlined until the canvas
    // reports that index.
    outline_->setLine(static_cast<int>(page - 1), line);
}

std::optional<QRectF> OCRPage::outline() const {
    return outline_->rectangle();
}

bool OCRPage::eventFilter(QObject* watched, QEvent* event) {
    // Returning true swallows the wheel event before the canvas can act on it.
    if (watched == canvas_->viewport() && event->type() == QEvent::Wheel)
        return true;
    // The viewport already has its new size when this event arrives. The event is then passed on,
    // so the canvas can fit the page again.
    if (watched == canvas_->viewport() && event->type() == QEvent::Resize) {
        outline_->setGeometry(canvas_->viewport()->rect());
        outline_->update();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace pelorin
