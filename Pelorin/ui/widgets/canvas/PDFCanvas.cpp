/*
 * Shows one page of a document in a scroll area and turns wheel, key, mouse and pinch input into
 * scrolling, zooming, page turns and text selection. New content is first turned into a plan; a
 * replacement goes to the reader and waits in pending_ until opened() shows the page. Layout
 * derives scale and scroll ranges from the page's frame, and everything drawn or hit-tested goes
 * through the transform built from them. Images and text arrive later and are matched to the
 * document and page on show. Changes reach the state through one queued call.
 */
#include "Pelorin/ui/widgets/canvas/PDFCanvas.h"

#include "Pelorin/ui/widgets/canvas/CanvasAccessible.h"
#include "Pelorin/ui/widgets/canvas/PDFCanvasSource.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace pelorin {

namespace {

// One notch of a mouse wheel, in eighths of a degree.
constexpr int wheelNotch = 120;
// A fitted page's length is the view's length less the margins, up to rounding: so little more
// does not call for a scroll bar.
constexpr double fittingSlack = 1e-6;

// std::clamp would let a NaN through, and a page side of zero makes the fitted scale infinite;
// both become 1 here.
double clampedScale(double scale) {
    if (!std::isfinite(scale))
        return 1;
    return std::clamp(scale, PDFCanvas::smallestScale, PDFCanvas::largestScale);
}

// Where the page starts along one axis: centred while page and margins fit, else after the
// margin, moved by the scroll position.
double axisOrigin(double pageLength, int viewLength, int scrolled) {
    // If the margin were 10, a 300 pixel page in a 400 pixel view would start at 50. Rounding
    // keeps the centred page on a whole pixel. A 500 pixel page would start at 10, and at -90 once
    // scrolled by 100.
    if (pageLength + 2 * PDFCanvas::pageMargin <= viewLength + fittingSlack)
        return std::round((viewLength - pageLength) / 2);
    return PDFCanvas::pageMargin - scrolled;
}

double overflow(double pageLength, int viewLength) {
    return std::ceil(pageLength + 2 * PDFCanvas::pageMargin - fittingSlack) - viewLength;
}

// `fits`: the page fits the view without scroll bars, which are about to go.
void setRange(QScrollBar& bar, double pageLength, int viewLength, bool fits) {
    const double beyond = fits ? 0 : overflow(pageLength, viewLength);
    // The cap keeps the conversion to int within range for an extreme page size.
    bar.setRange(0, beyond > 0 ? static_cast<int>(std::min(beyond, 1e9)) : 0);
    bar.setPageStep(viewLength);
    // A twentieth of the view per step, but at least 20 pixels: 30 for a 600 pixel view, 20 for a
    // 300 pixel one.
    bar.setSingleStep(std::max(20, viewLength / 20));
}

} // namespace

PDFCanvas::PDFCanvas(PDFCanvasState& state, QWidget* parent, CanvasOpener opener)
    : QAbstractScrollArea(parent), state_(&state), reader_(std::move(opener)) {
    CanvasAccessible::install();
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
    // Without tracking, move events would come only while a button is held, and the overlay could
    // not follow a hovering pointer.
    viewport()->setMouseTracking(true);
    viewport()->setBackgroundRole(QPalette::Window);
    connect(&renderer_, &PageImageRenderer::rendered, this, &PDFCanvas::accept);
    connect(&reader_, &CanvasReader::opened, this, &PDFCanvas::opened);
    connect(&reader_, &CanvasReader::pageRead, this, &PDFCanvas::setText);
    // Fires once per start, so the notice appears only when opening outlasts the delay.
    loadingNotice_.setSingleShot(true);
    loadingNotice_.setInterval(loadingNoticeDelay);
    connect(&loadingNotice_, &QTimer::timeout, this, [this] {
        loadingNoticeShown_ = true;
        viewport()->update();
    });
    // The overlay's counts reach the state on a later turn, never inside the overlay's drawing.
    overlay_.setReporter([this](const ReadingOverlaySummary& summary) {
        QMetaObject::invokeMethod(
            this,
            [this, summary] {
                if (state_)
                    state_->setOverlaySummary(summary);
            },
            Qt::QueuedConnection);
    });
    overlay_.setLayer(&readingOverlay_);
    readingOverlay_.setReport(
        [this](const ReadingOverlaySummary& summary) { overlay_.report(summary); });
    // Every scroll step refreshes the overlay at once, reusing its geometry.
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, &readingOverlay_, &ReadingOverlayView::refresh);
    state.attach(*this);
    changed();
}

PDFCanvas::~PDFCanvas() {
    if (state_)
        state_->detach(*this);
}

CanvasOpener PDFCanvas::defaultOpener() {
    return PDFCanvasSource::open;
}

void PDFCanvas::setContent(const CanvasContent& content) {
    // The plan counts pages from 1, page_ from 0.
    const CanvasPlan plan = CanvasCoordinator::plan(memory_, content, page_ + 1);
    memory_ = plan.memory;
    if (plan.replace) {
        open(plan, content.data);
    } else if (pending_) {
        // A page asked for while the document opens is shown once it is open.
        if (plan.requestChanged) {
            // Only the request and the memory are taken over. The rest of the pending plan stays,
            // so opened() works out its destination from the newest request.
            pending_->requestChanged = true;
            pending_->memory = plan.memory;
        }
    } else if (const std::optional<int> index = CanvasCoordinator::destination(plan, pageCount())) {
        showPage(*index, Edge::top);
    }
    overlay_.setContent(content.overlay, content.markers);
    readingOverlay_.setContext(content.overlay);
    viewport()->update();
    changed();
}

// Clears everything that belongs to the old document before the new one is asked for. Both cancels
// come first, so that late results for the old document are not reported. Automatic scaling is
// switched back on for each replacement.
void PDFCanvas::open(const CanvasPlan& plan, const std::optional<SharedBytes>& bytes) {
    renderer_.cancel();
    reader_.cancel();
    requested_.reset();
    image_ = {};
    document_.reset();
    setText(nullptr);
    autoScales_ = true;
    if (bytes) {
        // When one opening overtakes another, the running timer is left alone. Otherwise a quick
        // series of replacements would keep putting the notice off.
        if (!pending_) {
            loadingNoticeShown_ = false;
            loadingNotice_.start();
        }
        pending_ = plan;
        reader_.open(*bytes);
    } else {
        pending_.reset();
        loadingNotice_.stop();
    }
    // With document_ empty this sets both scroll ranges to zero; page_ still holds the old index,
    // which must not be used until a document is there.
    layoutPage();
    busyChanged();
}

void PDFCanvas::busyChanged() {
    QAccessible::State busy;
    // The event names the state that changed, not its new value, so the same event serves for the
    // start and the end of loading.
    busy.busy = true;
    QAccessibleStateChangeEvent event(this, busy);
    QAccessible::updateAccessibility(&event);
    changed();
}

void PDFCanvas::opened(std::shared_ptr<const CanvasDocument> document) {
    if (!pending_)
        return;
    // Copied because the reset below destroys the original. pending_ must be empty before the page
    // is shown: overlayPage() answers nothing while it is set.
    const CanvasPlan plan = *pending_;
    pending_.reset();
    loadingNotice_.stop();
    // May be empty when the bytes could not be opened. pageCount() is then 0, and documentShown is
    // still emitted.
    document_ = std::move(document);
    if (const std::optional<int> index = CanvasCoordinator::destination(plan, pageCount()))
        showPage(*index, Edge::top);
    else
        layoutPage();
    busyChanged();
    emit documentShown();
}

int PDFCanvas::pageCount() const {
    return document_ ? document_->pageCount() : 0;
}

std::optional<int> PDFCanvas::currentPageIndex() const {
    if (!document_)
        return std::nullopt;
    return page_;
}

void PDFCanvas::goToPreviousPage() {
    goToPage(page_ - 1);
}

void PDFCanvas::goToNextPage() {
    goToPage(page_ + 1);
}

// An index out of range is ignored, so stepping back from the first page or on from the last does
// nothing.
void PDFCanvas::goToPage(int index) {
    if (index >= 0 && index < pageCount())
        showPage(index, Edge::top);
}

// The caller must pass an index below pageCount(), since the layout reads that page's frame
// unchecked. The layout comes before the scroll bar is set, because the bar's maximum still
// belongs to the previous page until then.
void PDFCanvas::showPage(int index, Edge edge) {
    page_ = index;
    overscroll_ = 0;
    layoutPage();
    QScrollBar& bar = *verticalScrollBar();
    bar.setValue(edge == Edge::top ? bar.minimum() : bar.maximum());
    // The layout already asked for an image, but for the scroll position before the jump. If the
    // drawn region covers the new position too, this asks for nothing.
    requestImage();
    requestText();
    viewport()->update();
    readingOverlay_.scheduleRefresh();
    changed();
}

void PDFCanvas::requestText() {
    // Text already held for this page is kept, so showing the same page again reads nothing.
    if (!document_ || (text_ && text_->document == document_->serial() && text_->page == page_))
        return;
    // Drops the previous page's text at once, so nothing is selected or read from it while the new
    // text is on its way.
    setText(nullptr);
    reader_.readPage(document_->serial(), page_);
}

void PDFCanvas::setText(std::shared_ptr<const CanvasPageText> text) {
    // Also catches clearing when there is no text, which would otherwise send accessibility events
    // for nothing.
    if (text == text_)
        return;
    const QString before = text_ ? text_->text : QString();
    text_ = std::move(text);
    // The selection is a pair of offsets into the old text and means nothing in the new one.
    clearSelection();
    ++textGeneration_;
    if (const QString after = text_ ? text_->text : QString(); before != after) {
        QAccessibleTextUpdateEvent update(this, 0, before, after);
        QAccessible::updateAccessibility(&update);
    }
    QAccessibleEvent reorder(this, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&reorder);
    readingOverlay_.scheduleRefresh();
    if (text_)
        emit pageTextShown();
}

// The held text, provided it belongs to the document and page on show. In showPage() page_ changes
// before the text does, so code that needs the current page's text should come here and handle
// null.
const CanvasPageText* PDFCanvas::shownText() const {
    if (!text_ || !document_ || text_->document != document_->serial() || text_->page != page_)
        return nullptr;
    return text_.get();
}

QRect PDFCanvas::onScreen(const PageRect& rect) const {
    const std::optional<PageTransform> transform = pageTransform();
    if (!transform)
        return {};
    const QRectF inView =
        transform->pageToView(QRectF(rect.x0, rect.y0, rect.x1 - rect.x0, rect.y1 - rect.y0));
    return QRect(viewport()->mapToGlobal(inView.topLeft()).toPoint(),
                 viewport()->mapToGlobal(inView.bottomRight()).toPoint());
}

std::optional<QPointF> PDFCanvas::pageAt(QPoint screenPoint) const {
    const std::optional<PageTransform> transform = pageTransform();
    if (!transform)
        return std::nullopt;
    return transform->viewToPage(viewport()->mapFromGlobal(QPointF(screenPoint)));
}

void PDFCanvas::setAutoScales(bool on) {
    autoScales_ = on;
    layoutPage();
}

void PDFCanvas::setScaleFactor(double scale) {
    // Must be off before the layout, which would otherwise replace the new scale with the fitted
    // one.
    autoScales_ = false;
    // Taken before scale_ changes, since the transform is built from the current scale and scroll
    // position.
    const std::optional<PageTransform> before = pageTransform();
    const QPointF centre = QRectF(viewport()->rect()).center();
    scale_ = clampedScale(scale);
    layoutPage();
    // The point of the page in the middle of the view stays there.
    if (const std::optional<PageTransform> after = pageTransform(); before && after) {
        // If the page point at the centre, x = 200, lands at 300 after zooming, moved is 100, and
        // scrolling by 100 brings it back to 200. The bars limit the move at the page's ends, and
        // a page that fits has no range to move in.
        const QPointF moved = after->pageToView(before->viewToPage(centre)) - centre;
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() +
                                        static_cast<int>(std::lround(moved.x())));
        verticalScrollBar()->setValue(verticalScrollBar()->value() +
                                      static_cast<int>(std::lround(moved.y())));
    }
}

// Starts from the scale in use, so the first step after automatic scaling continues from the
// fitted size and turns fitting off.
void PDFCanvas::zoomIn() {
    setScaleFactor(scale_ * zoomStep);
}

void PDFCanvas::zoomOut() {
    setScaleFactor(scale_ / zoomStep);
}

// A PDF point is 1/72 inch. At 96 dpi and scale 1 that is 1.333 pixels, so a page 612 points wide
// takes 816 pixels.
double PDFCanvas::pixelsPerPoint() const {
    return scale_ * logicalDpiX() / 72.0;
}

double PDFCanvas::fittedScale() const {
    const PageFrame& frame = document_->frame(page_);
    // The size the viewport has without scroll bars. With the current viewport size, a bar
    // appearing would shrink the scale, which would remove the bar again. A view smaller than the
    // margins gives a negative result, which clampedScale() raises to the smallest scale.
    const QSize room = maximumViewportSize() - QSize(2 * pageMargin, 2 * pageMargin);
    const double pointsToPixels = logicalDpiX() / 72.0;
    // The tighter side decides. A page of 816 by 1056 pixels at scale 1, in a room of 408 by 1056,
    // gives 0.5 rather than 1.
    return std::min(room.width() / (frame.displayWidth() * pointsToPixels),
                    room.height() / (frame.displayHeight() * pointsToPixels));
}

// Recomputes the scale, if automatic, and both scroll ranges; it must run after a change of page,
// scale, document or view size. Setting a range can show or hide a bar, which resizes the viewport
// and leads back here through resizeEvent().
void PDFCanvas::layoutPage() {
    if (document_) {
        if (autoScales_)
            scale_ = clampedScale(fittedScale());
        const PageFrame& frame = document_->frame(page_);
        const QSizeF page = QSizeF(frame.displayWidth(), frame.displayHeight()) * pixelsPerPoint();
        const QSize room = maximumViewportSize();
        // Both axes must fit without bars. If one does not, its bar takes room from the other
        // axis, so the ranges are then measured against the viewport as it is now.
        const bool fits = overflow(page.width(), room.width()) <= 0 &&
                          overflow(page.height(), room.height()) <= 0;
        setRange(*horizontalScrollBar(), page.width(), viewport()->width(), fits);
        setRange(*verticalScrollBar(), page.height(), viewport()->height(), fits);
    } else {
        horizontalScrollBar()->setRange(0, 0);
        verticalScrollBar()->setRange(0, 0);
    }
    requestImage();
    viewport()->update();
    readingOverlay_.scheduleRefresh();
    changed();
}

QPointF PDFCanvas::pageOrigin() const {
    const PageFrame& frame = document_->frame(page_);
    const double ppp = pixelsPerPoint();
    return {
        axisOrigin(frame.displayWidth() * ppp, viewport()->width(), horizontalScrollBar()->value()),
        axisOrigin(frame.displayHeight() * ppp, viewport()->height(),
                   verticalScrollBar()->value())};
}

// Empty exactly while there is no document. It captures the scale, scroll position and view size
// of this moment, so a stored one goes stale with the next layout or scroll.
std::optional<PageTransform> PDFCanvas::pageTransform() const {
    if (!document_)
        return std::nullopt;
    return PageTransform(document_->frame(page_), pixelsPerPoint(), pageOrigin());
}

void PDFCanvas::requestImage() {
    const std::optional<PageTransform> transform = pageTransform();
    if (!transform)
        return;
    // Images are made in device pixels: at 1.333 pixels per point and a ratio of 2, the scale
    // asked for is 2.667 and `whole` has twice the view's pixels on each side.
    const double ratio = devicePixelRatioF();
    const double scale = transform->pixelsPerPoint() * ratio;
    const QRectF page = transform->pageRect();
    const QRect whole(0, 0, static_cast<int>(std::ceil(page.width() * ratio)),
                      static_cast<int>(std::ceil(page.height() * ratio)));
    QRect region = whole;
    QRect needed = whole;
    // Multiplied as double because 50000 by 50000 is 2.5 billion, more than an int holds.
    if (double(whole.width()) * whole.height() > wholePageLimit) {
        // The visible part of the page, measured from the page's own corner, which is also where
        // image regions are measured from.
        const QRectF shown =
            QRectF(viewport()->rect()).intersected(page).translated(-page.topLeft());
        const QRectF inImage(shown.topLeft() * ratio, shown.size() * ratio);
        needed = inImage.toAlignedRect() & whole;
        // Half a view more on every side, so that scrolling finds the page drawn.
        const double marginX = viewport()->width() * ratio / 2;
        const double marginY = viewport()->height() * ratio / 2;
        // With an 800 pixel view at ratio 1, the image reaches 400 pixels beyond each edge, cut
        // off at the page. Scrolling asks for a new one only when `needed` leaves that region.
        region = inImage.adjusted(-marginX, -marginY, marginX, marginY).toAlignedRect() & whole;
    }
    const auto covers = [&](const PageImageKey& key) {
        // Comparing the scales exactly works because an unchanged zoom and screen repeat the same
        // calculation.
        return key.document == document_->serial() && key.page == page_ && key.scale == scale &&
               key.region.contains(needed);
    };
    // An image on its way counts as well, or each scroll step would start the same drawing again.
    if ((!image_.image.isNull() && covers(image_.key)) || (requested_ && covers(*requested_)))
        return;
    requested_ = PageImageKey{document_->serial(), page_, scale, region};
    renderer_.request(document_->bytes(), *requested_);
}

void PDFCanvas::accept(const PageImage& image) {
    // Only the latest request is accepted; an image finished for an earlier page, scale or region
    // is dropped.
    if (!requested_ || image.key != *requested_)
        return;
    requested_.reset();
    image_ = image;
    viewport()->update();
    emit pageImageShown();
}

// Merges a burst of changes into one report. showPage() gets here through the layout and again at
// its end, but the flag lets one queued call through, which then sees the final state.
void PDFCanvas::changed() {
    if (synchronizing_)
        return;
    synchronizing_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared first, so that a change made while synchronizing schedules another round
            // instead of being lost.
            synchronizing_ = false;
            announcePage();
            // The state may have been given another view since; this one then leaves it alone.
            if (state_ && state_->view() == this)
                state_->synchronize(*this);
        },
        Qt::QueuedConnection);
}

QString PDFCanvas::pageDescription() const {
    if (loading())
        return tr("Opening the PDF…");
    if (!document_)
        return {};
    return tr("Page %1 of %2").arg(page_ + 1).arg(pageCount());
}

void PDFCanvas::announcePage() {
    const QString description = pageDescription();
    // Runs with each report, but a zoom, for instance, leaves the description as it was and
    // announces nothing.
    if (description == announced_)
        return;
    announced_ = description;
    QAccessibleEvent event(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
}

void PDFCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), palette().window());
    if (const std::optional<PageTransform> transform = pageTransform()) {
        const QRectF page = transform->pageRect();
        // The blank page shows at once, before any image has arrived.
        painter.fillRect(page, Qt::white);
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawRect(page.adjusted(-0.5, -0.5, 0.5, 0.5));
        // An image of the page at another scale stands in until the new one arrives.
        if (!image_.image.isNull() && image_.key.document == document_->serial() &&
            image_.key.page == page_) {
            // Both scales are per page point, and the image's includes the device ratio. An image
            // made at 2.667 shown at 1.333 gives 0.5, so 600 image pixels cover 300 in the view.
            const double toView = transform->pixelsPerPoint() / image_.key.scale;
            const QRectF region = image_.key.region;
            painter.drawImage(
                QRectF(page.topLeft() + region.topLeft() * toView, region.size() * toView),
                image_.image);
        }
        // A range is returned only when shownText() and its source exist, which the loop below
        // relies on.
        if (const std::optional<TextRange> selected = selection()) {
            QColor mark = palette().color(QPalette::Highlight);
            mark.setAlphaF(0.35f);
            for (const PageRectangle& r : shownText()->source->rects(*selected))
                painter.fillRect(transform->pageToView(QRectF(r.x, r.y, r.width, r.height)), mark);
        }
        overlay_.paint(painter, *transform, page_);
    } else if (loadingNoticeShown_ && loading()) {
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(viewport()->rect(), Qt::AlignCenter, pageDescription());
    }
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        // The pen is 2 wide and centred on its line, so an inset of 1 keeps the whole ring inside
        // the viewport.
        painter.drawRect(QRectF(viewport()->rect()).adjusted(1, 1, -1, -1));
    }
}

// The viewport paints the focus ring, and it is opaque: repainting the canvas alone would not
// show the ring come and go.
void PDFCanvas::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void PDFCanvas::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void PDFCanvas::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    layoutPage();
}

// The distances are not needed: pageOrigin() reads the bars' values afresh. The image request
// matters when the scroll leaves the drawn region.
void PDFCanvas::scrollContentsBy(int, int) {
    requestImage();
    viewport()->update();
}

void PDFCanvas::wheelEvent(QWheelEvent* event) {
    const int delta = event->angleDelta().y();
    if (event->modifiers() & Qt::ControlModifier) {
        // One zoom step per event, whatever its size. A purely sideways movement has a delta of 0
        // and zooms nothing, but is still consumed.
        if (delta > 0)
            zoomIn();
        else if (delta < 0)
            zoomOut();
        event->accept();
        return;
    }
    const QScrollBar& bar = *verticalScrollBar();
    // A page that fits has equal minimum and maximum, so it is at both ends at once and any
    // vertical movement counts towards a page turn.
    const bool pastEnd = delta < 0 && bar.value() == bar.maximum();
    const bool pastStart = delta > 0 && bar.value() == bar.minimum();
    if (!pastEnd && !pastStart) {
        overscroll_ = 0;
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    event->accept();
    // A whole notch past the page's end turns the page, so that a touchpad's small steps do not
    // turn several pages at once.
    overscroll_ = (overscroll_ < 0) == (delta < 0) ? overscroll_ + delta : delta;
    // Three steps of -40 add up to -120 and turn the page. A change of direction starts over: -80
    // followed by 30 leaves 30.
    if (std::abs(overscroll_) < wheelNotch)
        return;
    // Moving forward lands at the next page's top, moving back at the previous page's bottom, so
    // reading goes on where it left off.
    const int next = page_ + (delta < 0 ? 1 : -1);
    if (next >= 0 && next < pageCount())
        showPage(next, delta < 0 ? Edge::top : Edge::bottom);
    // Any excess is dropped, so a single delta of -300 turns one page, and pushing on at the
    // document's end does not build up.
    overscroll_ = 0;
}

void PDFCanvas::stepOrTurn(QAbstractSlider::SliderAction action, bool forward) {
    QScrollBar& bar = *verticalScrollBar();
    // Scrolls while there is room left. At the end, the next key press turns the page straight
    // away, without the wheel's threshold.
    if (forward ? bar.value() < bar.maximum() : bar.value() > bar.minimum()) {
        bar.triggerAction(action);
        return;
    }
    const int next = page_ + (forward ? 1 : -1);
    if (next >= 0 && next < pageCount())
        showPage(next, forward ? Edge::top : Edge::bottom);
}

void PDFCanvas::keyPressEvent(QKeyEvent* event) {
    QScrollBar& across = *horizontalScrollBar();
    switch (event->key()) {
    case Qt::Key_PageDown:
        stepOrTurn(QAbstractSlider::SliderPageStepAdd, true);
        break;
    case Qt::Key_PageUp:
        stepOrTurn(QAbstractSlider::SliderPageStepSub, false);
        break;
    case Qt::Key_Down:
        stepOrTurn(QAbstractSlider::SliderSingleStepAdd, true);
        break;
    case Qt::Key_Up:
        stepOrTurn(QAbstractSlider::SliderSingleStepSub, false);
        break;
    case Qt::Key_Right:
    case Qt::Key_Left: {
        const bool forward = event->key() == Qt::Key_Right;
        // The arrows scroll sideways only when the page is wider than the view. Otherwise they
        // turn pages, landing at the top in both directions.
        if (across.maximum() > across.minimum())
            across.triggerAction(forward ? QAbstractSlider::SliderSingleStepAdd
                                         : QAbstractSlider::SliderSingleStepSub);
        else
            goToPage(page_ + (forward ? 1 : -1));
        break;
    }
    case Qt::Key_C:
        // C alone, or with other modifiers, goes to the base class. The return matters: after a
        // break the event would be accepted below.
        if (!event->matches(QKeySequence::Copy)) {
            QAbstractScrollArea::keyPressEvent(event);
            return;
        }
        // With nothing selected the clipboard keeps what it had.
        if (const QString text = selectedText(); !text.isEmpty())
            QGuiApplication::clipboard()->setText(text);
        break;
    case Qt::Key_Home:
        goToPage(0);
        break;
    case Qt::Key_End:
        // showPage() does not check its index, and without a document this would pass -1.
        if (pageCount() > 0)
            showPage(pageCount() - 1, Edge::bottom);
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}

void PDFCanvas::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    const std::optional<PageTransform> transform = pageTransform();
    // Ctrl keeps the click for the page, over a tagged region too.
    const bool forPage = event->modifiers() & Qt::ControlModifier;
    // Any press drops the old selection, whichever button it is and wherever it lands.
    clearSelection();
    if (forPage && event->button() == Qt::LeftButton) {
        // Empty when no character is found at the point. Both ends then stay empty, and a
        // following drag selects nothing.
        selectionAnchor_ = characterAt(event->position());
        selectionFocus_ = selectionAnchor_;
        viewport()->update();
        event->accept();
        return;
    }
    if (transform && !forPage && overlay_.press(event->position(), *transform, page_)) {
        viewport()->update();
        return;
    }
    // Nothing else on the page answers a click: links are not followed.
    event->accept();
}

void PDFCanvas::mouseMoveEvent(QMouseEvent* event) {
    // The anchor stays after the button is released so that the selection remains; the button test
    // tells a drag from mere hovering.
    if (selectionAnchor_ && (event->buttons() & Qt::LeftButton)) {
        // Where no character is found, the selection keeps the last one the drag reached.
        if (const std::optional<std::int64_t> at = characterAt(event->position())) {
            selectionFocus_ = at;
            viewport()->update();
        }
        return;
    }
    const std::optional<PageTransform> transform = pageTransform();
    if (transform && overlay_.move(event->position(), *transform, page_))
        viewport()->update();
    // A tag under the pointer can be picked with a click.
    const bool picks = overlay_.shown() && readingOverlay_.hoveredTag() &&
                       !(event->modifiers() & Qt::ControlModifier);
    viewport()->setCursor(picks ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

std::optional<std::int64_t> PDFCanvas::characterAt(QPointF point) const {
    const CanvasPageText* text = shownText();
    const std::optional<PageTransform> transform = pageTransform();
    if (!text || !text->source || !transform)
        return std::nullopt;
    const QPointF onPage = transform->viewToPage(point);
    return text->source->offsetAt(onPage.x(), onPage.y());
}

std::optional<TextRange> PDFCanvas::selection() const {
    const CanvasPageText* text = shownText();
    if (!text || !text->source || !selectionAnchor_ || !selectionFocus_)
        return std::nullopt;
    const std::int64_t start = std::min(*selectionAnchor_, *selectionFocus_);
    // Both end characters belong to the selection. Dragging back from 12 to 7 gives start 7, end
    // 13 and length 6, and a Ctrl click without a drag selects one character.
    const std::int64_t end = std::max(*selectionAnchor_, *selectionFocus_) + 1;
    return TextRange{start, end - start};
}

QString PDFCanvas::selectedText() const {
    const std::optional<TextRange> range = selection();
    if (!range)
        return {};
    return shownText()->text.mid(static_cast<qsizetype>(range->location),
                                 static_cast<qsizetype>(range->length));
}

void PDFCanvas::clearSelection() {
    if (!selectionAnchor_ && !selectionFocus_)
        return;
    selectionAnchor_.reset();
    selectionFocus_.reset();
    viewport()->update();
}

std::optional<ReadingOverlayHost::Page> PDFCanvas::overlayPage() const {
    // While a document is opening there is no page for the overlay to lay itself over.
    if (!document_ || pending_)
        return std::nullopt;
    const PageRect& crop = document_->frame(page_).cropBox;
    // The crop box is stored as two corners and passed on as corner and size: 10, 20, 622, 812
    // becomes 10, 20, 612, 792.
    return Page{
        document_->serial(), page_, {crop.x0, crop.y0, crop.x1 - crop.x0, crop.y1 - crop.y0}};
}

// Shares ownership of the source, so a caller may go on using it after the canvas has moved to
// another page.
std::shared_ptr<const PageTextSource> PDFCanvas::overlayText() const {
    const CanvasPageText* text = shownText();
    return text ? text->source : nullptr;
}

std::optional<QRectF> PDFCanvas::visiblePageArea() const {
    const std::optional<PageTransform> transform = pageTransform();
    if (!transform)
        return std::nullopt;
    // Covers the whole viewport, so it reaches beyond the page where margins or empty space show.
    return transform->viewToPage(QRectF(viewport()->rect()));
}

void PDFCanvas::revealPageArea(const QRectF& area) {
    const std::optional<PageTransform> transform = pageTransform();
    if (!transform)
        return;
    const QRectF target = transform->pageToView(area);
    // Scrolls the least along each axis that brings the area's start, and as much of it as fits,
    // into view.
    const auto scrollBy = [](QScrollBar& bar, double start, double end, int length) {
        // In a 500 pixel view, an area from 450 to 600 scrolls by 100 and ends at the edge. One
        // from 300 to 1200 would need 700, but stops at 300 so that its start stays visible. An
        // area already in view scrolls by 0.
        double by = 0;
        if (start < 0)
            by = start;
        else if (end > length)
            by = std::min(end - length, start);
        bar.setValue(bar.value() + static_cast<int>(std::lround(by)));
    };
    scrollBy(*horizontalScrollBar(), target.left(), target.right(), viewport()->width());
    scrollBy(*verticalScrollBar(), target.top(), target.bottom(), viewport()->height());
}

void PDFCanvas::overlayChanged() {
    viewport()->update();
    QAccessibleEvent reorder(this, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&reorder);
}

bool PDFCanvas::viewportEvent(QEvent* event) {
    // Lets the layer know the pointer is gone; the event still goes on to the base class.
    if (event->type() == QEvent::Leave)
        overlay_.leave();
    // A touchpad's pinch scales continuously, by the factor it reports.
    if (event->type() == QEvent::NativeGesture) {
        const auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            // A reported value of 0.1 enlarges by a tenth, starting from the scale in use, and
            // ends automatic scaling like any other zoom.
            setScaleFactor(scale_ * (1 + gesture->value()));
            return true;
        }
    }
    return QAbstractScrollArea::viewportEvent(event);
}

} // namespace pelorin
