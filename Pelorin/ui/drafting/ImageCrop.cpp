/*
 * Cuts an image region out of a PDF page and shows it as a framed label. The static functions do
 * the geometry and the rendering: area validates and clips the region, image renders it, and
 * fitted shrinks or enlarges it for a row. The widget works out its size from the same helpers
 * without opening the PDF, then gets the picture from ImageCrops on its first paint or through the
 * ready signal.
 */
#include "Pelorin/ui/drafting/ImageCrop.h"

#include "Pelorin/ui/drafting/ImageCrops.h"
#include "core/pdf/PageFrame.h"

#include <poppler-qt6.h>

#include <QByteArray>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <memory>

namespace pelorin {

namespace {

// Page crops are never drawn larger than needed to fill 640 by 400 points, nor above 3 times.
constexpr double cropFillWidth = 640;
constexpr double cropFillHeight = 400;
constexpr double cropMostScale = 3;

// A coordinate or side no displayed page of a PDF can have.
bool absurd(double value) {
    // NaN needs its own test, because comparing it with the limit would be false and let it
    // through.
    return !std::isfinite(value) || std::abs(value) > PageFrame::maxSide;
}

// The area must have positive sides, which area() ensures. A 100 by 50 area could grow 6.4 times
// by width and 8 by height, so the cap of 3 decides; one of 1280 by 400 gets 0.5.
double cropScale(const QRectF& area) {
    return std::min({cropFillHeight / area.height(), cropFillWidth / area.width(), cropMostScale});
}

// The rendered picture's size: the area at the crop scale, whole pixels, at least one.
QSize cropPixels(const QRectF& area) {
    // A strip 600 wide and 0.1 high has scale 1.07 and would round to a height of 0, hence the
    // minimum of one pixel.
    const double scale = cropScale(area);
    return {std::max(1, static_cast<int>(std::lround(area.width() * scale))),
            std::max(1, static_cast<int>(std::lround(area.height() * scale)))};
}

// Uses the same bounds and aspect mode as fitted(), so the reserved size matches the later
// picture: 300 by 150 pixels become 320 by 160.
QSize shownSize(const QSize& pixels) {
    return pixels.scaled(ImageCrop::shownWidth, ImageCrop::shownHeight, Qt::KeepAspectRatio);
}

} // namespace

ImageCrop::ImageCrop(ImageCrops& crops, const ImageRegion& region, QWidget* parent)
    : QLabel(parent), crops_(crops), region_(region), key_(ImageCrops::key(region)) {
    setObjectName(QStringLiteral("imageReview.crop"));
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    const std::optional<QRectF> shown = area(region);
    if (!shown) {
        // An explicit hide survives the parent being shown, so this label is never painted and
        // asks for nothing.
        hide();
        return;
    }
    // The row keeps its height while the picture renders.
    setFixedSize(shownSize(cropPixels(*shown)));
    // The signal reaches every crop, so each picks out its own key. It reads with kept(), which
    // cannot start another render.
    connect(&crops_, &ImageCrops::ready, this, [this](const QString& key) {
        if (key == key_)
            if (const std::optional<QImage> picture = crops_.kept(region_))
                display(*picture);
    });
    // A row rebuilt after its picture was made shows it at once and skips the request on first
    // paint.
    if (const std::optional<QImage> picture = crops_.kept(region_)) {
        asked_ = true;
        display(*picture);
    }
}

void ImageCrop::paintEvent(QPaintEvent* event) {
    if (!asked_) {
        // Shown for the first time: only now is the region rendered.
        asked_ = true;
        // Setting the pixmap schedules a new paint, so this one can stop here. With no picture
        // yet, the empty label is painted and the ready signal completes it.
        if (const std::optional<QImage> picture = crops_.picture(region_)) {
            display(*picture);
            return;
        }
    }
    QLabel::paintEvent(event);
}

void ImageCrop::display(const QImage& picture) {
    if (picture.isNull()) {
        hide();
        return;
    }
    // The border goes onto a copy, leaving the kept picture without one.
    QPixmap framed = QPixmap::fromImage(picture);
    QPainter frame(&framed);
    frame.setPen(palette().color(QPalette::Mid));
    // A one-pixel pen draws the right and bottom edges just outside the rectangle, so it is made
    // one pixel smaller to keep them visible.
    frame.drawRect(framed.rect().adjusted(0, 0, -1, -1));
    frame.end();
    setPixmap(framed);
}

std::optional<QRectF> ImageCrop::area(const ImageRegion& region) {
    const std::vector<double>& bounds = region.bounds;
    const std::vector<double>& page = region.pageSize;
    if (bounds.size() != 4 || page.size() != 2 ||
        std::any_of(bounds.begin(), bounds.end(), absurd) ||
        std::any_of(page.begin(), page.end(), absurd) || !(page[0] > 0) || !(page[1] > 0))
        return std::nullopt;
    // Swapped corners are put in order before clipping: bounds 650 and 500 on a page 600 wide give
    // left 500 and right 600.
    const double left = std::clamp(std::min(bounds[0], bounds[2]), 0.0, page[0]);
    const double right = std::clamp(std::max(bounds[0], bounds[2]), 0.0, page[0]);
    const double bottom = std::clamp(std::min(bounds[1], bounds[3]), 0.0, page[1]);
    const double top = std::clamp(std::max(bounds[1], bounds[3]), 0.0, page[1]);
    // A region wholly off the page clips to a single edge and ends here with no extent.
    if (!(right > left) || !(top > bottom))
        return std::nullopt;
    // The rectangle's y is the lower edge on the page, so QRectF's top() would return the region's
    // bottom.
    return QRectF(left, bottom, right - left, top - bottom);
}

QImage ImageCrop::image(ByteView pdf, const ImageRegion& region) {
    // Checked first so that a region without area does not cost opening the PDF.
    if (!area(region))
        return {};
    const QByteArray bytes(reinterpret_cast<const char*>(pdf.data()),
                           static_cast<qsizetype>(pdf.size()));
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(bytes);
    if (!document || document->isLocked())
        return {};
    return image(*document, region);
}

QImage ImageCrop::image(Poppler::Document& document, const ImageRegion& region) {
    const std::optional<QRectF> shown = area(region);
    if (!shown || region.page < 1 || region.page > document.numPages())
        return {};
    // Regions count pages from 1, Poppler from 0. The range was checked before the subtraction and
    // the narrowing to int.
    const std::unique_ptr<Poppler::Page> page = document.page(static_cast<int>(region.page - 1));
    if (!page)
        return {};
    // The displayed page: its crop box, turned by its rotation, origin at the top left.
    const double scale = cropScale(*shown);
    const double pageHeight = page->pageSizeF().height();
    const QSize pixels = cropPixels(*shown);
    const int x = static_cast<int>(std::floor(shown->left() * scale));
    // The area's y runs up from the page's bottom edge; the page's pixels run down from its top.
    const double top = shown->y() + shown->height();
    // On a page 800 points high, an area from 100 to 150 at scale 3 starts at pixel row (800 -
    // 150) * 3 = 1950.
    const int y = static_cast<int>(std::floor((pageHeight - top) * scale));
    QImage picture(pixels, QImage::Format_RGB32);
    picture.fill(Qt::white);
    // At 72 dots per inch a point is one pixel, so scale 3 renders at 216; the offsets are pixels
    // at that resolution.
    const QImage rendered =
        page->renderToImage(72.0 * scale, 72.0 * scale, x, y, pixels.width(), pixels.height());
    if (rendered.isNull())
        return {};
    QPainter onWhite(&picture);
    onWhite.drawImage(0, 0, rendered);
    onWhite.end();
    return picture;
}

QImage ImageCrop::fitted(const QImage& picture) {
    if (picture.isNull())
        return {};
    return picture.scaled(shownWidth, shownHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace pelorin
