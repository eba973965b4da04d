/*
 * Paints small colour pictures with QPainter: icons made on a transparent pixmap, and a widget
 * that paints itself. Both go through the same rounded-box helper, so they share one outline
 * style. Colour text is parsed in one place by the workspace model's swatch function, and text it
 * rejects turns transparent, so an unfinished entry leaves just the outline showing.
 */
#include "Pelorin/ui/colour/ColorSamples.h"

#include "Pelorin/model/colour/ColorWorkspaceModel.h"
#include "Pelorin/ui/widgets/DecorativeAccessible.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace pelorin {

namespace {

void roundedBox(QPainter& painter, const QRectF& box, qreal radius, const QColor& fill,
                const QColor& outline) {
    QPainterPath path;
    // The half-pixel inset keeps the one-pixel outline inside the box. For a 34 by 28 box the path
    // runs from 0.5 to 33.5 across, and the centred pen covers 0 to 34; without it half the line
    // would be cut off at the edge.
    path.addRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter.fillPath(path, fill);
    painter.setPen(QPen(outline, 1));
    // The painter still has its default empty brush, so this adds the outline without painting
    // over the fill.
    painter.drawPath(path);
}

QPixmap canvas(int width, int height) {
    QPixmap picture(width, height);
    // A new pixmap has undefined pixels. Clearing it also leaves the corners outside the rounded
    // box see-through.
    picture.fill(Qt::transparent);
    return picture;
}

} // namespace

QColor ColorSamples::color(std::string_view hex) {
    const std::optional<std::uint32_t> rgb = ColorWorkspaceModel::swatch(hex);
    // fromRgb ignores the alpha byte and yields an opaque colour, so a plain RGB number needs no
    // alpha added.
    return rgb ? QColor::fromRgb(static_cast<QRgb>(*rgb)) : QColor(Qt::transparent);
}

QIcon ColorSamples::text(const std::string& foreground, const std::string& background,
                         const QFont& font, const QColor& separator) {
    QPixmap picture = canvas(34, 28);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    roundedBox(painter, QRectF(0, 0, 34, 28), 4, color(background), separator);
    QFont semibold = font;
    semibold.setWeight(QFont::DemiBold);
    painter.setFont(semibold);
    painter.setPen(color(foreground));
    painter.drawText(QRectF(0, 0, 34, 28), Qt::AlignCenter, QStringLiteral("Aa"));
    return QIcon(picture);
}

QIcon ColorSamples::shape(const std::string& foreground, const std::string& background,
                          const QColor& separator) {
    QPixmap picture = canvas(34, 34);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    roundedBox(painter, QRectF(0, 0, 34, 34), 4, color(background), separator);
    QPainterPath inner;
    inner.addRoundedRect(QRectF(8, 8, 18, 18), 3, 3);
    painter.fillPath(inner, color(foreground));
    return QIcon(picture);
}

QIcon ColorSamples::swatch(const std::string& hex, int size, qreal radius,
                           const QColor& separator) {
    QPixmap picture = canvas(size, size);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    roundedBox(painter, QRectF(0, 0, size, size), radius, color(hex), separator);
    return QIcon(picture);
}

ColorSwatch::ColorSwatch(int size, qreal radius, QWidget* parent)
    : QWidget(parent), size_(size), radius_(radius), color_(Qt::transparent) {
    setFixedSize(size, size);
    setFocusPolicy(Qt::NoFocus);
    // The colour text beside it names the colour.
    hideFromAssistiveTechnology(*this);
}

void ColorSwatch::setColor(const std::string& hex) {
    color_ = ColorSamples::color(hex);
    update();
}

void ColorSwatch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    roundedBox(painter, QRectF(rect()), radius_, color_, palette().color(QPalette::Mid));
}

} // namespace pelorin
