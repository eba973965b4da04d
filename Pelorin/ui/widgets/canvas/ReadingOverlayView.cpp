/*
 * Finds where the tagged and untagged content of the shown page lies, then draws, selects and
 * reveals it. A new context changes the highlights at once and queues a refresh, which resolves
 * the regions, scrolls to the selection, reports the summary and rebuilds the element list.
 * Painting and pointer input work from what the last refresh left, and the host is told whenever
 * the drawing may have changed. Refreshing or clearing raises a generation number, so that an
 * index into an older element list is refused.
 */
#include "Pelorin/ui/widgets/canvas/ReadingOverlayView.h"

#include "Pelorin/ui/widgets/canvas/PageTransform.h"
#include "core/structure/ReadingGeometry.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace pelorin {

namespace {

const QColor regionFill = QColor::fromRgbF(0.357f, 0.314f, 0.839f);
const QColor regionInk = QColor::fromRgbF(0.22f, 0.18f, 0.62f);
const QColor untaggedInk = QColor::fromRgbF(0.62f, 0.25f, 0.0f);
const QColor noteBackground = QColor::fromRgbF(0.10f, 0.11f, 0.14f, 0.92f);

QColor withAlpha(QColor colour, double alpha) {
    colour.setAlphaF(static_cast<float>(alpha));
    return colour;
}

// A negative width or height is turned round: x 100 with width -40 becomes x 60 with width 40.
QRectF toQt(const PageRectangle& rect) {
    return QRectF(rect.x, rect.y, rect.width, rect.height).normalized();
}

QRectF inView(const PageTransform& transform, const PageRectangle& rect) {
    return transform.pageToView(toQt(rect));
}

// Starts from a null rectangle, which united() ignores, so the view's origin is not drawn into the
// result.
QRectF unionInView(const PageTransform& transform, const std::vector<PageRectangle>& rects) {
    QRectF united;
    for (const PageRectangle& rect : rects)
        united = united.united(inView(transform, rect));
    return united;
}

} // namespace

// The wide white line goes under the narrower ink line and shows 1.25 on either side of it, which
// keeps the ring visible on dark pages.
void ReadingOverlayView::drawRing(QPainter& painter, const QRectF& rect) {
    const QRectF grown = rect.adjusted(-3, -3, 3, 3);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(withAlpha(Qt::white, 0.9), 5));
    painter.drawRect(grown);
    painter.setPen(QPen(regionInk, 2.5));
    painter.drawRect(grown);
}

namespace {

void hatch(QPainter& painter, const QRectF& rect) {
    painter.save();
    painter.setClipRect(rect);
    painter.setPen(QPen(withAlpha(untaggedInk, 0.45), 1));
    // Starts one height to the left so that the slanted lines also fill the top left corner: at
    // left 100 and height 40 the first runs from x 60 at the bottom to x 100 at the top. The clip
    // cuts off what sticks out.
    for (double x = rect.left() - rect.height(); x < rect.right(); x += 8)
        painter.drawLine(QPointF(x, rect.bottom()), QPointF(x + rect.height(), rect.top()));
    // Lifts the clip before the outline, whose outer half it would cut away.
    painter.restore();
    QPen dashed(untaggedInk, 1.5);
    // Qt measures dashes in pen widths; dividing by 1.5 gives dashes of 5 and gaps of 3.
    dashed.setDashPattern({5 / 1.5, 3 / 1.5});
    painter.setPen(dashed);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect);
}

void drawBadge(QPainter& painter, const QString& text, const QRectF& at, const QColor& background) {
    QFont font = painter.font();
    font.setPixelSize(11);
    font.setBold(true);
    painter.setFont(font);
    const QSizeF size = painter.fontMetrics().size(Qt::TextSingleLine, text);
    // Sits just above the region but never past the view's top or left edge: with a text height of
    // 14 and a region top at 10, 10 - 14 - 3 is -7, so the badge starts at 0 and overlaps the
    // region.
    const QRectF badge(std::max(0.0, at.left() - 2), std::max(0.0, at.top() - size.height() - 3),
                       size.width() + 10, size.height() + 3);
    painter.setPen(Qt::NoPen);
    painter.setBrush(background);
    painter.drawRoundedRect(badge, 4, 4);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(badge.left() + 5, badge.top() + 1.5, size.width(), size.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, text);
}

void drawNote(QPainter& painter, const QString& text) {
    QFont font = painter.font();
    font.setPixelSize(12);
    font.setWeight(QFont::Medium);
    painter.setFont(font);
    const QSizeF size = painter.fontMetrics().size(Qt::TextSingleLine, text);
    const double width = painter.viewport().width();
    // Centred with 12 of padding on each side: in a width of 400, a text 100 wide gives a box from
    // 138 to 262. A text too wide for the view starts at 8 and runs off the right.
    const QRectF box(std::max(width / 2 - size.width() / 2 - 12, 8.0), 12, size.width() + 24,
                     size.height() + 10);
    painter.setPen(Qt::NoPen);
    painter.setBrush(noteBackground);
    painter.drawRoundedRect(box, 8, 8);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(box.left() + 12, 17, size.width(), size.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, text);
}

} // namespace

ReadingOverlayView::ReadingOverlayView(ReadingOverlayHost& host, QObject* parent)
    : QObject(parent), host_(host) {}

void ReadingOverlayView::setContext(std::shared_ptr<const ReadingOverlayContext> context) {
    context_ = std::move(context);
    highlighted_ = context_ && context_->model ? context_->model->highlighted(context_->selectedTag)
                                               : std::set<std::string>();
    host_.overlayChanged();
    scheduleRefresh();
}

// Several changes in one turn of the event loop share a single refresh.
void ReadingOverlayView::scheduleRefresh() {
    if (refreshScheduled_)
        return;
    refreshScheduled_ = true;
    QMetaObject::invokeMethod(
        this,
        [self = QPointer<ReadingOverlayView>(this)] {
            if (!self)
                return;
            // Cleared before refreshing, so a change made during the refresh queues another one.
            self->refreshScheduled_ = false;
            self->refresh();
        },
        Qt::QueuedConnection);
}

void ReadingOverlayView::clear() {
    publish({});
    // Without this, each refresh with nothing to show would raise the generation and ask for a
    // repaint.
    if (!resolved_ && regions_.empty() && elements_.empty() && !note_)
        return; // nothing shown already
    regions_.clear();
    resolved_.reset();
    resolvedText_.reset();
    unverified_ = 0;
    note_.reset();
    elements_.clear();
    ++generation_;
    host_.overlayChanged();
}

void ReadingOverlayView::refresh() {
    const std::optional<ReadingOverlayHost::Page> page = host_.overlayPage();
    if (!context_ || !context_->model || !page) {
        clear();
        return;
    }
    std::shared_ptr<const PageTextSource> text = host_.overlayText();
    // The selection is not part of the key: choosing another tag reuses the regions and redoes
    // only the note, reveal and element list.
    const GeometryKey key{page->document, page->index, context_->modelKey, text.get()};
    const std::int64_t pageNumber = page->index + 1;
    if (!resolved_ || *resolved_ != key) {
        const PageTextSource none;
        const PageTextSource& source = text ? *text : none;
        ReadingGeometry::PageRegions found =
            ReadingGeometry::regions(pageNumber, *context_->model, page->cropBox, source.text(),
                                     [&](const TextRange& range) { return source.rects(range); });
        regions_ = std::move(found.regions);
        unverified_ = found.unverified;
        resolved_ = key;
        // The key holds only the text's address; while the text lives, no other text can take that
        // address and match by mistake.
        resolvedText_ = std::move(text);
        ++geometryRuns_;
    }
    note_ =
        ReadingOverlayPresentation::selectionNote(*context_, highlighted_, regions_, pageNumber);
    reveal(*page);
    publish(ReadingOverlayPresentation::summary(regions_, unverified_));
    elements_ = ReadingOverlayPresentation::elements(*context_, highlighted_, regions_);
    elementsPage_ = pageNumber;
    ++generation_;
    host_.overlayChanged();
}

void ReadingOverlayView::publish(const ReadingOverlaySummary& summary) {
    if (lastSummary_ == summary)
        return;
    lastSummary_ = summary;
    if (report_)
        report_(summary);
}

// Brings a selection into view once, so that the user can scroll away from it without being pulled
// back by later refreshes. With nothing selected the memory is emptied, and choosing the same tag
// again reveals it again.
void ReadingOverlayView::reveal(const ReadingOverlayHost::Page&) {
    if (revealedTag_ == context_->selectedTag)
        return;
    const std::optional<PageRectangle> target =
        ReadingOverlayPresentation::revealTarget(highlighted_, regions_);
    const std::optional<QRectF> visible = host_.visiblePageArea();
    if (!target || !visible) {
        // A later refresh (another page, more geometry) tries again for the same selection.
        if (!context_->selectedTag)
            revealedTag_.reset();
        return;
    }
    revealedTag_ = context_->selectedTag;
    const QRectF rect = toQt(*target);
    if (!visible->contains(rect))
        host_.revealPageArea(
            rect.adjusted(-revealMargin, -revealMargin, revealMargin, revealMargin));
}

std::optional<ReadingRegion> ReadingOverlayView::selectable(QPointF point) const {
    if (!context_ || !host_.overlayPage())
        return std::nullopt;
    return ReadingOverlayPresentation::selectable(*context_, regions_, {point.x(), point.y()});
}

// `point` is in page points, like the regions. `page` counts from 0, while the callback takes a
// page number from 1. False means that the press selected nothing.
bool ReadingOverlayView::press(QPointF point, int page) {
    const std::optional<ReadingRegion> region = selectable(point);
    if (!region || !region->entry.tagID || !context_ || !context_->select)
        return false;
    // The callback may replace the context; it is kept alive for the call.
    const std::shared_ptr<const ReadingOverlayContext> context = context_;
    context->select(*region->entry.tagID, page + 1);
    return true;
}

bool ReadingOverlayView::move(QPointF point, int) {
    // An untagged region, like empty space, ends the hover. The result says whether the hovered
    // tag changed.
    const std::optional<ReadingRegion> region = selectable(point);
    const std::optional<std::string> before = hoveredTag_;
    setHovered(region ? region->entry.tagID : std::nullopt);
    return before != hoveredTag_;
}

void ReadingOverlayView::leave() {
    setHovered(std::nullopt);
}

void ReadingOverlayView::setHovered(std::optional<std::string> tag) {
    if (tag == hoveredTag_)
        return;
    hoveredTag_ = std::move(tag);
    host_.overlayChanged();
}

bool ReadingOverlayView::pressElement(std::uint64_t generation, std::size_t index) {
    if (generation != generation_ || index >= elements_.size() || !context_ || !context_->select)
        return false;
    // Copied, because the callback may lead to `elements_` being rebuilt while the tag is in use.
    const std::optional<std::string> tag = elements_[index].pressTag;
    if (!tag)
        return false;
    const std::shared_ptr<const ReadingOverlayContext> context = context_;
    // Passes the page the elements were made for, not the page shown now.
    context->select(*tag, elementsPage_);
    return true;
}

void ReadingOverlayView::paint(QPainter& painter, const PageTransform& transform, int) {
    if (!context_ || !host_.overlayPage())
        return;
    const ReadingOverlayDrawPlan plan =
        ReadingOverlayPresentation::drawPlan(*context_, highlighted_, hoveredTag_, regions_);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Painted from back to front: hatching, tagged regions, badges, then the note, so that no
    // region covers a label.
    for (const PageRectangle& rect : plan.untagged)
        hatch(painter, inView(transform, rect));
    for (const ReadingRegionDrawing& region : plan.tagged) {
        painter.setPen(Qt::NoPen);
        for (const PageRectangle& rect : region.rects)
            painter.fillRect(inView(transform, rect), withAlpha(regionFill, region.fillAlpha));
        // Each rectangle is filled separately, but one frame surrounds them all, so a region
        // spread over several lines reads as one.
        const QRectF united = unionInView(transform, region.rects);
        if (region.highlighted) {
            drawRing(painter, united);
        } else {
            painter.setPen(QPen(regionInk, 1));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(united);
        }
    }
    for (const ReadingRegionBadge& badge : plan.badges)
        drawBadge(painter, QString::fromStdString(badge.text), inView(transform, badge.at),
                  badge.untagged ? untaggedInk : regionInk);
    if (note_)
        drawNote(painter, QString::fromStdString(*note_));
    painter.restore();
}

} // namespace pelorin
