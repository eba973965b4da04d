#include "Pelorin/ui/panels/BrandEmblem.h"

#include "Pelorin/ui/widgets/DecorativeAccessible.h"

#include <QPainter>
#include <QPainterPath>

namespace pelorin {

namespace {

const QColor tile = QColor::fromRgb(91, 80, 214);
const QColor mark = QColor::fromRgb(246, 246, 240);

} // namespace

BrandEmblem::BrandEmblem(QWidget* parent) : QWidget(parent) {
    // The emblem stands beside the wordmark, which already names the product.
    hideFromAssistiveTechnology(*this);
    setFixedSize(side, side);
}

void BrandEmblem::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // A soft shadow below the tile, then the tile.
    painter.setBrush(QColor(0, 0, 0, 31));
    painter.drawRoundedRect(QRectF(0, 4, side, side - 4), 20, 20);
    painter.setBrush(tile);
    painter.drawRoundedRect(QRectF(0, 0, side, side - 4), 20, 20);

    const qreal u = side / 48.0;
    QPainterPath d;
    d.moveTo(9 * u, 6 * u);
    d.lineTo(20 * u, 6 * u);
    d.cubicTo(31 * u, 6 * u, 38.5 * u, 13.4 * u, 38.5 * u, 24 * u);
    d.cubicTo(38.5 * u, 34.6 * u, 31 * u, 42 * u, 20 * u, 42 * u);
    d.lineTo(9 * u, 42 * u);
    d.closeSubpath();
    painter.setBrush(mark);
    painter.drawPath(d);

    painter.setBrush(tile);
    painter.drawRoundedRect(QRectF(15 * u, 17 * u, 16 * u, 5 * u), 1.7 * u, 1.7 * u);
    QColor faded = tile;
    faded.setAlphaF(0.62f);
    painter.setBrush(faded);
    painter.drawRoundedRect(QRectF(15 * u, 26 * u, 10.5 * u, 5 * u), 1.7 * u, 1.7 * u);
}

} // namespace pelorin
