/*
 * Paints a rounded fill behind a row with an optional symbol and a smaller label. The fill's
 * colour is picked at every repaint, while the label holds a colour in its own palette, so
 * `changeEvent` has `recolour` set it again when the pill's palette changes.
 */
#include "Pelorin/ui/widgets/StatusPill.h"

#include "Pelorin/ui/widgets/Brand.h"
#include "Pelorin/ui/widgets/symbols/Symbol.h"
#include "Pelorin/ui/widgets/symbols/SymbolLabel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>

namespace pelorin {

StatusPill::StatusPill(const QString& text, const QString& symbol, QWidget* parent)
    : QWidget(parent), text_(new QLabel(text, this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 6, 10, 6);
    row->setSpacing(6);
    // The symbol takes the colour of the pill's text.
    if (!symbol.isEmpty())
        row->addWidget(
            new SymbolLabel(pelorin::symbol(symbol, QStyle::SP_MessageBoxInformation, Brand::ink),
                            fontMetrics().height(), this));
    QFont caption = text_->font();
    // A 10 point font becomes 8.5 points.
    caption.setPointSizeF(caption.pointSizeF() * 0.85);
    caption.setWeight(QFont::Medium);
    text_->setFont(caption);
    row->addWidget(text_);
    setAccessibleName(text);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    recolour();
}

QString StatusPill::text() const {
    return text_->text();
}

void StatusPill::setText(const QString& text) {
    text_->setText(text);
    setAccessibleName(text);
}

void StatusPill::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Brand::soft.in(Brand::isDark(palette())));
    // Half the height makes each end a semicircle: a pill 28 high gets a radius of 14.
    const qreal radius = height() / 2.0;
    painter.drawRoundedRect(rect(), radius, radius);
}

void StatusPill::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // `recolour` sets the palette of the label and not of the pill, so it does not bring this
    // event about again.
    if (event->type() == QEvent::PaletteChange)
        recolour();
}

void StatusPill::recolour() {
    // Starting from the label's present palette leaves its other colours as they are.
    QPalette colours = text_->palette();
    colours.setColor(QPalette::WindowText, Brand::ink.in(Brand::isDark(palette())));
    text_->setPalette(colours);
}

} // namespace pelorin
