#include "Pelorin/ui/widgets/symbols/SymbolEngine.h"

#include <QGuiApplication>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>

namespace pelorin {

SymbolEngine::SymbolEngine(QString resource, std::optional<BrandColor> tint)
    : resource_(std::move(resource)), tint_(tint) {}

QColor SymbolEngine::colorFor(QIcon::Mode mode, const QPalette& palette,
                              std::optional<BrandColor> tint) {
    switch (mode) {
    case QIcon::Disabled:
        return palette.color(QPalette::Disabled, QPalette::ButtonText);
    case QIcon::Selected:
        return palette.color(QPalette::Active, QPalette::HighlightedText);
    case QIcon::Normal:
    case QIcon::Active:
        break;
    }
    return tint ? tint->in(Brand::isDark(palette))
                : palette.color(QPalette::Active, QPalette::ButtonText);
}

void SymbolEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
                         QIcon::State state) {
    const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    QPixmap drawn = pixmap((QSizeF(rect.size()) * scale).toSize(), mode, state);
    drawn.setDevicePixelRatio(scale);
    painter->drawPixmap(rect.topLeft(), drawn);
}

QPixmap SymbolEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Square symbols, centred in whatever room they are given.
    const int side = std::min(size.width(), size.height());
    QSvgRenderer(resource_).render(
        &painter, QRectF((size.width() - side) / 2.0, (size.height() - side) / 2.0, side, side));
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), colorFor(mode, QGuiApplication::palette(), tint_));
    painter.end();
    return QPixmap::fromImage(std::move(image));
}

QIconEngine* SymbolEngine::clone() const {
    return new SymbolEngine(*this);
}

QString SymbolEngine::key() const {
    return QStringLiteral("pelorin.symbol");
}

} // namespace pelorin
