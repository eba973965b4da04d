#include "Pelorin/ui/drafting/ImageCrop.h"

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

} // namespace

ImageCrop::ImageCrop(SharedBytes pdf, const ImageRegion& region, Executor& executor,
                     QWidget* parent)
    : QLabel(parent) {
    setObjectName(QStringLiteral("imageReview.crop"));
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    hide();
    await(
        detached(executor, [pdf = std::move(pdf), region] { return image(pdf.view(), region); }),
        this,
        [this](const QImage& picture) {
            if (picture.isNull())
                return;
            QPixmap fitted = QPixmap::fromImage(picture.scaled(
                shownWidth, shownHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation));
            QPainter frame(&fitted);
            frame.setPen(palette().color(QPalette::Mid));
            frame.drawRect(fitted.rect().adjusted(0, 0, -1, -1));
            frame.end();
            setPixmap(fitted);
            show();
        },
        [](const std::exception_ptr&) {});
}

QImage ImageCrop::image(ByteView pdf, const ImageRegion& region) {
    if (region.bounds.size() != 4)
        return {};
    const double left = std::min(region.bounds[0], region.bounds[2]);
    const double bottom = std::min(region.bounds[1], region.bounds[3]);
    const double width = std::abs(region.bounds[2] - region.bounds[0]);
    const double height = std::abs(region.bounds[3] - region.bounds[1]);
    if (!(width > 0) || !(height > 0) || !std::isfinite(width) || !std::isfinite(height))
        return {};
    const double scale = std::min({cropFillHeight / height, cropFillWidth / width, cropMostScale});

    const QByteArray bytes(reinterpret_cast<const char*>(pdf.data()),
                           static_cast<qsizetype>(pdf.size()));
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(bytes);
    if (!document || document->isLocked() || region.page < 1 || region.page > document->numPages())
        return {};
    const std::unique_ptr<Poppler::Page> page = document->page(static_cast<int>(region.page - 1));
    if (!page)
        return {};
    // The displayed page: its crop box, turned by its rotation, origin at the top left.
    const double pageHeight = page->pageSizeF().height();
    const int x = static_cast<int>(std::floor(left * scale));
    const int y = static_cast<int>(std::floor((pageHeight - bottom - height) * scale));
    const int w = std::max(1, static_cast<int>(std::lround(width * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(height * scale)));
    QImage picture(w, h, QImage::Format_RGB32);
    picture.fill(Qt::white);
    const QImage rendered = page->renderToImage(72.0 * scale, 72.0 * scale, x, y, w, h);
    if (rendered.isNull())
        return {};
    QPainter onWhite(&picture);
    onWhite.drawImage(0, 0, rendered);
    onWhite.end();
    return picture;
}

} // namespace pelorin
