#pragma once

#include "Pelorin/ui/widgets/canvas/CanvasContent.h"
#include "Pelorin/ui/widgets/canvas/CanvasCoordinator.h"
#include "Pelorin/ui/widgets/canvas/CanvasDocument.h"
#include "Pelorin/ui/widgets/canvas/CanvasPageText.h"
#include "Pelorin/ui/widgets/canvas/CanvasReader.h"
#include "Pelorin/ui/widgets/canvas/CanvasView.h"
#include "Pelorin/ui/widgets/canvas/OverlayHost.h"
#include "Pelorin/ui/widgets/canvas/PDFCanvasState.h"
#include "Pelorin/ui/widgets/canvas/PageImageRenderer.h"
#include "Pelorin/ui/widgets/canvas/PageTransform.h"
#include "Pelorin/ui/widgets/canvas/ReadingOverlayView.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <optional>

namespace pelorin {

// Shows one PDF a page at a time, on the window's background with a margin around the page,
// fitted to the view while it scales automatically. Documents are opened, and pages rendered
// and read, off the GUI thread; while a document opens the canvas shows that it is loading, and
// at high zoom only the part of a page in view is rendered. Scrolling or arrowing past a page's
// end shows the next page, and back. Links are never followed by a click: a click on a tagged
// region belongs to the reading-order overlay, which the canvas owns and paints over the page;
// with Ctrl held the click reaches the page. The canvas keeps its state object in step with what it
// shows, on a later turn of the event loop. Assistive technology reads the shown page's text and
// links through CanvasAccessible.
class PDFCanvas final : public QAbstractScrollArea, public CanvasView, private ReadingOverlayHost {
    Q_OBJECT

public:
    static constexpr double smallestScale = 0.1;
    static constexpr double largestScale = 8.0;
    static constexpr double zoomStep = 1.25;
    // Around the page, in view points.
    static constexpr int pageMargin = 24;
    // Up to this many image pixels the whole page is rendered; beyond, the part in view.
    static constexpr double wholePageLimit = 8'000'000;

    // After this long opening a document, the canvas says that it is loading; a quicker open
    // shows the page without a flash of that notice.
    static constexpr int loadingNoticeDelay = 300; // milliseconds

    // `opener` parses documents on a worker thread.
    explicit PDFCanvas(PDFCanvasState& state, QWidget* parent = nullptr,
                       CanvasOpener opener = defaultOpener());
    ~PDFCanvas() override;

    static CanvasOpener defaultOpener();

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
    ReadingOverlayView& readingOverlay() { return readingOverlay_; }
    const ReadingOverlayView& readingOverlay() const { return readingOverlay_; }

    // A document is being opened: the canvas shows no page until it is.
    bool loading() const { return pending_.has_value(); }
    // The text and links of the shown page, once read; none before.
    const CanvasPageText* shownText() const;
    // Counts the changes of shownText(), so that what was made for one text can tell it is past.
    std::uint64_t textGeneration() const { return textGeneration_; }
    // A rectangle of the shown page (page points) in screen pixels; empty without a document.
    QRect onScreen(const PageRect& rect) const;
    // The page point at a point of the screen; none without a document.
    std::optional<QPointF> pageAt(QPoint screenPoint) const;
    // What is shown, for assistive technology: "Page 2 of 5", that the PDF is being opened, or
    // nothing without a document.
    QString pageDescription() const;
    // The text of the shown page selected by dragging with Ctrl held; empty without one. Copy
    // (Ctrl+C) puts it on the clipboard.
    QString selectedText() const;

signals:
    // A newly rendered image of the shown page is on screen.
    void pageImageShown();
    // A newly opened document (or none, for unreadable bytes) is shown.
    void documentShown();
    // The shown page's text was read.
    void pageTextShown();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    std::optional<Page> overlayPage() const override;
    std::shared_ptr<const PageTextSource> overlayText() const override;
    std::optional<QRectF> visiblePageArea() const override;
    void revealPageArea(const QRectF& area) override;
    void overlayChanged() override;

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
    void open(const CanvasPlan& plan, const std::optional<SharedBytes>& bytes);
    void opened(std::shared_ptr<const CanvasDocument> document);
    void requestText();
    void setText(std::shared_ptr<const CanvasPageText> text);
    void changed();
    void busyChanged();
    // Tells assistive technology of a new page or page count.
    void announcePage();
    // The character of the shown page's text under a viewport point.
    std::optional<std::int64_t> characterAt(QPointF point) const;
    std::optional<TextRange> selection() const;
    void clearSelection();

    QPointer<PDFCanvasState> state_;
    PageImageRenderer renderer_;
    CanvasReader reader_;
    std::shared_ptr<const CanvasDocument> document_;
    // While a document opens: the plan to follow once it is shown.
    std::optional<CanvasPlan> pending_;
    QTimer loadingNotice_;
    bool loadingNoticeShown_ = false;
    std::shared_ptr<const CanvasPageText> text_;
    std::uint64_t textGeneration_ = 0;
    // Code units of the shown page's text where a Ctrl-drag started and where it is now; the
    // characters between them, both included, are selected.
    std::optional<std::int64_t> selectionAnchor_;
    std::optional<std::int64_t> selectionFocus_;
    QString announced_;
    CanvasMemory memory_;
    OverlayHost overlay_;
    ReadingOverlayView readingOverlay_{*this};
    int page_ = 0;
    double scale_ = 1;
    bool autoScales_ = true;
    PageImage image_;
    std::optional<PageImageKey> requested_;
    int overscroll_ = 0;
    bool synchronizing_ = false;
};

} // namespace pelorin
