/*
 * Draws the product name with its last letter replaced by three bars that are scaled to the font.
 * All bar measures are multiples of `unit`, which comes from the font's x-height, so the bars
 * match the lowercase letters at any size. `sizeHint` and `paintEvent` compute the same letters,
 * gap and bar width; a change to one needs the same change in the other.
 */
#include "Pelorin/ui/panels/Wordmark.h"

#include "Pelorin/ui/widgets/Brand.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace pelorin {

namespace {

// Measured in units of 1/26 of the x-height. Three bars and two gaps make 3 * 5.6 + 2 * 4.6 = 26,
// exactly one x-height; other heights or gaps need another divisor in `unit`.
constexpr qreal barWidths[] = {30, 20, 25};
constexpr qreal barHeight = 5.6;
constexpr qreal barGap = 4.6;
constexpr qreal barRadius = 1.2;

QFont brandFont(qreal size) {
    QFont font;
    // Where this family isn't installed, the application's default font is used with the same
    // size, weight and spacing.
    if (QFontDatabase::families().contains(QStringLiteral("Avenir Next")))
        font = QFont(QStringLiteral("Avenir Next"));
    font.setPointSizeF(size);
    font.setWeight(QFont::DemiBold);
    // Negative, so the letters move closer together in proportion to the size: at 28 by 0.98.
    font.setLetterSpacing(QFont::AbsoluteSpacing, size * -0.035);
    return font;
}

} // namespace

Wordmark::Wordmark(qreal size, bool compact, QWidget* parent)
    : QWidget(parent), size_(size), compact_(compact), font_(brandFont(size)) {
    setAccessibleName(QString::fromLatin1(productName));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QString Wordmark::letters() const {
    const QString name = QString::fromLatin1(productName);
    // "Pelorin" gives "P" when compact and "Pelori" otherwise; the bars stand for the rest.
    return compact_ ? name.left(1) : name.chopped(1);
}

qreal Wordmark::unit() const {
    return QFontMetricsF(font_).xHeight() / 26.0;
}

qreal Wordmark::barsWidth() const {
    // The first bar must stay the widest, as it alone sets the width reserved for all three.
    return barWidths[0] * unit();
}

QSize Wordmark::sizeHint() const {
    const QFontMetricsF metrics(font_);
    const qreal width = metrics.horizontalAdvance(letters()) + size_ * 0.09 + barsWidth();
    // Rounded up, so a fraction of a pixel isn't cut off at the right or bottom edge.
    return {static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(metrics.height()))};
}

void Wordmark::paintEvent(QPaintEvent*) {
    const bool dark = Brand::isDark(palette());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFontMetricsF metrics(font_);
    const qreal baseline = metrics.ascent();
    painter.setFont(font_);
    painter.setPen(dark ? QColor::fromRgbF(0.96f, 0.97f, 0.95f)
                        : QColor::fromRgbF(0.082f, 0.125f, 0.11f));
    painter.drawText(QPointF(0, baseline), letters());

    // The lowest bar sits on the baseline.
    const qreal u = unit();
    const qreal left = metrics.horizontalAdvance(letters()) + size_ * 0.09;
    painter.setPen(Qt::NoPen);
    painter.setBrush(dark ? QColor::fromRgbF(0.74f, 0.71f, 1.0f)
                          : QColor::fromRgbF(0.357f, 0.314f, 0.839f));
    // Starts 26 units above the baseline. The bars' tops then lie at 26, 15.8 and 5.6 units above
    // it, and the last one, 5.6 high, ends on the baseline.
    qreal top = baseline - 3 * barHeight * u - 2 * barGap * u;
    for (const qreal width : barWidths) {
        painter.drawRoundedRect(QRectF(left, top, width * u, barHeight * u), barRadius * u,
                                barRadius * u);
        top += (barHeight + barGap) * u;
    }
}

} // namespace pelorin
