#include "Pelorin/ui/review/ComparisonPreviewImage.h"

#include <QAccessibleWidget>
#include <QPainter>

namespace pelorin {

namespace {

// Assistive technology meets the picture as a graphic with the name the sheet gives it.
QAccessibleInterface* previewImageFactory(const QString&, QObject* object) {
    if (auto* image = qobject_cast<ComparisonPreviewImage*>(object))
        return new QAccessibleWidget(image, QAccessible::Graphic);
    return nullptr;
}

} // namespace

ComparisonPreviewImage::ComparisonPreviewImage(QWidget* parent) : QWidget(parent) {
    static const bool installed = [] {
        QAccessible::installFactory(previewImageFactory);
        return true;
    }();
    (void)installed;
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(120, 120);
}

void ComparisonPreviewImage::setImage(QImage image) {
    image_ = std::move(image);
    update();
}

QRect ComparisonPreviewImage::pictureRect() const {
    if (image_.isNull())
        return {};
    const QSize fitted = image_.size().scaled(size(), Qt::KeepAspectRatio);
    return {QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted};
}

void ComparisonPreviewImage::paintEvent(QPaintEvent*) {
    if (image_.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(pictureRect(), image_);
}

} // namespace pelorin
