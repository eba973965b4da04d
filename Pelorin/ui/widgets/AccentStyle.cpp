#include "Pelorin/ui/widgets/AccentStyle.h"

#include "Pelorin/ui/widgets/BoundaryStyle.h"
#include "Pelorin/ui/widgets/Brand.h"

#include <QAbstractButton>
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>

namespace pelorin {

namespace {

constexpr qreal ringWidth = 2;
// The ring sits on the button's edge; the accent keeps this far inside it.
constexpr int accentInset = 4;
constexpr qreal radius = 5;

QColor accentFor(QStyle::State state) {
    const QColor accent = Brand::controlAccent();
    if (state & QStyle::State_Sunken)
        return accent.darker(125);
    if (state & QStyle::State_MouseOver)
        return accent.darker(110);
    return accent;
}

// `icon` in white, as text on the accent is.
QIcon onAccent(const QIcon& icon, const QSize& size) {
    QImage white = icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&white);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(white.rect(), Qt::white);
    painter.end();
    return QIcon(QPixmap::fromImage(std::move(white)));
}

// Draws the accent behind the label, or lets the style draw the plain button, then the ring when
// the button has focus; the style's own focus mark is left out.
template <class Option, class Plain, class Label>
void drawButton(const Option& option, QPainter& painter, const QWidget* widget, Plain plain,
                Label label) {
    Option drawn = option;
    drawn.state &= ~QStyle::State_HasFocus;
    const auto* button = qobject_cast<const QAbstractButton*>(widget);
    if (button && AccentStyle::accented(*button)) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor fill = accentFor(option.state);
        // On a dark window the accent itself is under 3:1; its edge is lightened until it
        // reaches that (WCAG 1.4.11), so the button's shape shows.
        const QColor edge =
            Brand::reaching(fill, option.palette.color(QPalette::Window), Brand::boundaryContrast);
        painter.setPen(edge == fill ? QPen(Qt::NoPen) : QPen(edge, 1));
        painter.setBrush(fill);
        const qreal half = edge == fill ? 0 : 0.5;
        painter.drawRoundedRect(
            QRectF(option.rect.adjusted(accentInset, accentInset, -accentInset, -accentInset))
                .adjusted(half, half, -half, -half),
            radius - 1, radius - 1);
        painter.restore();
        drawn.palette.setColor(QPalette::ButtonText, Qt::white);
        if (!drawn.icon.isNull())
            drawn.icon = onAccent(drawn.icon, drawn.iconSize);
        label(drawn);
    } else {
        plain(drawn);
    }
    if (!(option.state & QStyle::State_HasFocus))
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(option.palette.color(QPalette::Highlight), ringWidth));
    painter.setBrush(Qt::NoBrush);
    const qreal half = ringWidth / 2;
    painter.drawRoundedRect(QRectF(option.rect).adjusted(half, half, -half, -half), radius, radius);
    painter.restore();
}

} // namespace

AccentStyle::AccentStyle() : QProxyStyle(new BoundaryStyle) {
    setParent(qApp);
}

void AccentStyle::apply(QAbstractButton& button) {
    static AccentStyle* const shared = new AccentStyle;
    button.setStyle(shared);
}

bool AccentStyle::accented(const QAbstractButton& button) {
    if (!button.isEnabled())
        return false;
    return button.isCheckable() ? button.isChecked()
                                : qobject_cast<const QPushButton*>(&button) != nullptr;
}

void AccentStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const {
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    if (element != CE_PushButton || !button)
        return QProxyStyle::drawControl(element, option, painter, widget);
    drawButton(
        *button, *painter, widget,
        [&](const QStyleOptionButton& plain) {
            QProxyStyle::drawControl(CE_PushButton, &plain, painter, widget);
        },
        [&](const QStyleOptionButton& label) {
            QProxyStyle::drawControl(CE_PushButtonLabel, &label, painter, widget);
        });
}

QSize AccentStyle::sizeFromContents(ContentsType type, const QStyleOption* option,
                                    const QSize& contents, const QWidget* widget) const {
    QSize size = QProxyStyle::sizeFromContents(type, option, contents, widget);
    if (type == CT_PushButton)
        size += QSize(2 * accentInset, 2 * accentInset);
    return size;
}

void AccentStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                     QPainter* painter, const QWidget* widget) const {
    const auto* button = qstyleoption_cast<const QStyleOptionToolButton*>(option);
    if (control != CC_ToolButton || !button)
        return QProxyStyle::drawComplexControl(control, option, painter, widget);
    drawButton(
        *button, *painter, widget,
        [&](const QStyleOptionToolButton& plain) {
            QProxyStyle::drawComplexControl(CC_ToolButton, &plain, painter, widget);
        },
        [&](const QStyleOptionToolButton& label) {
            QProxyStyle::drawControl(CE_ToolButtonLabel, &label, painter, widget);
        });
}

} // namespace pelorin
