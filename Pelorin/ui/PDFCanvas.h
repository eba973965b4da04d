#pragma once

#include "Pelorin/ui/CanvasContent.h"
#include "Pelorin/ui/CanvasCoordinator.h"
#include "Pelorin/ui/CanvasDocument.h"
#include "Pelorin/ui/CanvasView.h"
#include "Pelorin/ui/OverlayHost.h"
#include "Pelorin/ui/PDFCanvasState.h"
#include "Pelorin/ui/PageImageRenderer.h"
#include "Pelorin/ui/PageTransform.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QPointer>

#include <memory>
#include <optional>

namespace pelorin {

// Shows one PDF a page at a time, on the window's background with a margin around the page,
// fitted to the view while it scales automatically. Pages are rendered off the GUI thread; at
// high zoom only the part in view is. Scrolling or arrowing past a page's end shows the next
// page, and back. Links are never followed: a click on the page belongs to the overlay. The
// canvas keeps its state object in step with what it shows, on a later turn of the event loop.
class PDFCanvas final : public QAbstractScrollArea, public CanvasView {
    Q_OBJECT

public:
    static constexpr double smallestScale = 0.1;
    static constexpr double largestScale = 8.0;
    static constexpr double zoomStep = 1.25;
    // Around the page, in view points.
    static constexpr int pageMargin = 24;
    // Up to this many image pixels the whole page is rendered; beyond, the part in view.
    static constexpr double wholePageLimit = 8'000'000;

    explicit PDFCanvas(PDFCanvasState& state, QWidget* parent = nullptr);
    ~PDFCanvas() override;

    // Shows what the owner asks for: replaces the document and follows page requests as the
    // coordinator decides, and gives the overlay its context and markers.
    void setContent(const CanvasContent& content);

    int pageCount() const override;
    std::optional<int> currentPageIndex() const override;
    double scaleFactor() const override { return scale_; }
    void goToPreviousPage() override;
    void goToNextPage() override;
    void setAutoScales(bool on) override;
    void setScaleFactor(double scale) override;
    void zoomIn() override;
    void zoomOut() override;

    bool autoScales() const { return autoScales_; }
    // Shows page `index` (0-based) from its top; nothing when there is no such page.
    void goToPage(int index);
    // Page points of the shown page to viewport points; none without a document.
    std::optional<PageTransform> pageTransform() const;
    OverlayHost& overlayHost() { return overlay_; }

signals:
    // A newly rendered image of the shown page is on screen.
    void pageImageShown();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    enum class Edge { top, bottom };

    void showPage(int index, Edge edge);
    void layoutPage();
    QPointF pageOrigin() const;
    double pixelsPerPoint() const;
    double fittedScale() const;
    // Scrolls within the page when it can, else turns to the next or previous page.
    void stepOrTurn(QAbstractSlider::SliderAction action, bool forward);
    void requestImage();
    void accept(const PageImage& image);
    void changed();

    QPointer<PDFCanvasState> state_;
    PageImageRenderer renderer_;
    std::unique_ptr<CanvasDocument> document_;
    CanvasMemory memory_;
    OverlayHost overlay_;
    int page_ = 0;
    double scale_ = 1;
    bool autoScales_ = true;
    PageImage image_;
    std::optional<PageImageKey> requested_;
    int overscroll_ = 0;
    bool synchronizing_ = false;
};

} // namespace pelorin
