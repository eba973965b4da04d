#include "Pelorin/ui/widgets/symbols/SymbolLabel.h"

#include <QEvent>

namespace pelorin {

SymbolLabel::SymbolLabel(const QIcon& icon, int side, QWidget* parent)
    : QLabel(parent), icon_(icon), side_(side) {
    setAlignment(Qt::AlignCenter);
    redraw();
}

void SymbolLabel::setIcon(const QIcon& icon) {
    icon_ = icon;
    redraw();
}

void SymbolLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::PaletteChange ||
        event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::StyleChange)
        redraw();
}

void SymbolLabel::redraw() {
    setPixmap(icon_.pixmap(QSize(side_, side_), devicePixelRatioF()));
}

} // namespace pelorin
