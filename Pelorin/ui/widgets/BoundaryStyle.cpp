#include "Pelorin/ui/widgets/BoundaryStyle.h"

#include "Pelorin/ui/widgets/Brand.h"

#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTabBar>
#include <QWidget>

#include <algorithm>

namespace pelorin {

namespace {

// The height of the bar along the chosen tab's outer edge.
constexpr int chosenTabBar = 3;

bool keyboardFocus(const QStyleOption& option) {
    return option.state.testFlag(QStyle::State_HasFocus) &&
           option.state.testFlag(QStyle::State_KeyboardFocusChange);
}

// Whether Fusion draws this element's outline in the highlight (focus, the default button) or
// not at all (a flat button at rest), so that its own outline stays.
bool keepsOwnOutline(QStyle::PrimitiveElement element, const QStyleOption& option) {
    if (!(option.state & QStyle::State_Enabled))
        return true; // an unavailable control keeps its fainter look (WCAG 1.4.11 exempts it)
    switch (element) {
    case QStyle::PE_FrameLineEdit:
        return option.state.testFlag(QStyle::State_HasFocus);
    case QStyle::PE_IndicatorCheckBox:
        return keyboardFocus(option);
    case QStyle::PE_PanelButtonCommand:
        if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(&option)) {
            const bool down = option.state.testAnyFlags(QStyle::State_Sunken | QStyle::State_On);
            if ((button->features & QStyleOptionButton::Flat) && !down)
                return true;
            if (button->features & QStyleOptionButton::DefaultButton)
                return true;
        }
        return keyboardFocus(option);
    default:
        return false;
    }
}

} // namespace

BoundaryStyle::BoundaryStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

QColor BoundaryStyle::boundaryOf(const QPalette& palette) const {
    const std::array<QRgb, 3> colours{palette.color(QPalette::Active, QPalette::Window).rgba(),
                                      palette.color(QPalette::Active, QPalette::Base).rgba(),
                                      palette.color(QPalette::Active, QPalette::Button).rgba()};
    if (!boundary_.isValid() || colours != boundaryFor_) {
        boundary_ = Brand::boundary(palette);
        boundaryFor_ = colours;
    }
    return boundary_;
}

void BoundaryStyle::strokeBoundary(QPainter& painter, const QStyleOption& option,
                                   bool rounded) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(boundaryOf(option.palette), 1));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel line through the middle of the edge pixels, where Fusion draws its own.
    const QRectF edge = QRectF(option.rect.adjusted(0, 0, -1, -1)).translated(0.5, 0.5);
    if (rounded)
        painter.drawRoundedRect(edge, 2, 2);
    else
        painter.drawRect(edge);
    painter.restore();
}

void BoundaryStyle::drawFocusRing(QPainter& painter, const QStyleOption& option) const {
    // Fusion shows focus only after a key moved it, as a ring in the highlight at a third of its
    // strength: 1.5:1 on a light tab, 1.1:1 on a dark one.
    if (!option.state.testFlag(State_KeyboardFocusChange))
        return;
    const auto* focus = qstyleoption_cast<const QStyleOptionFocusRect*>(&option);
    const QColor ring = Brand::focusRing(option.palette, focus ? focus->backgroundColor : QColor());
    // Whole pixels inside the rectangle, so that no edge is blended into what lies next to it.
    const QRect edge = option.rect;
    const int width = std::min({focusRingWidth, edge.width() / 2, edge.height() / 2});
    const int side = edge.height() - 2 * width;
    painter.fillRect(QRect(edge.left(), edge.top(), edge.width(), width), ring);
    painter.fillRect(QRect(edge.left(), edge.bottom() - width + 1, edge.width(), width), ring);
    painter.fillRect(QRect(edge.left(), edge.top() + width, width, side), ring);
    painter.fillRect(QRect(edge.right() - width + 1, edge.top() + width, width, side), ring);
}

void BoundaryStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                  QPainter* painter, const QWidget* widget) const {
    if (element == PE_FrameFocusRect && option && painter) {
        drawFocusRing(*painter, *option);
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    if (!option || !painter || keepsOwnOutline(element, *option))
        return;
    switch (element) {
    case PE_IndicatorCheckBox:
        if (qstyleoption_cast<const QStyleOptionButton*>(option))
            strokeBoundary(*painter, *option, false);
        return;
    case PE_Frame:
        // The frame of a list or a text area; a picker's open list draws its own.
        if (!widget || !widget->inherits("QComboBoxPrivateContainer"))
            strokeBoundary(*painter, *option, false);
        return;
    case PE_FrameTabWidget:
        strokeBoundary(*painter, *option, false);
        return;
    case PE_FrameLineEdit:
    case PE_PanelButtonCommand:
        strokeBoundary(*painter, *option, true);
        return;
    default:
        return;
    }
}

void BoundaryStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                       QPainter* painter, const QWidget* widget) const {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    // A stepper draws its frame itself; a picker through the panels above, outlined already.
    if (control != CC_SpinBox || !option || !painter || !(option->state & QStyle::State_Enabled) ||
        (option->state & QStyle::State_HasFocus))
        return;
    const auto* stepper = qstyleoption_cast<const QStyleOptionSpinBox*>(option);
    if (stepper && stepper->frame)
        strokeBoundary(*painter, *option, true);
}

void BoundaryStyle::drawControl(ControlElement element, const QStyleOption* option,
                                QPainter* painter, const QWidget* widget) const {
    const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option);
    if (element == CE_TabBarTabLabel && tab && painter && (tab->state & State_HasFocus)) {
        // Fusion draws a tab's focus itself, never asking this style; the ring is drawn here
        // instead, clear of the tab's outline and of the chosen tab's bar.
        QStyleOptionTab label = *tab;
        label.state &= ~State_HasFocus;
        QProxyStyle::drawControl(element, &label, painter, widget);
        QStyleOptionFocusRect ring;
        ring.QStyleOption::operator=(*tab);
        constexpr int inset = chosenTabBar + 1;
        ring.rect = tab->rect.adjusted(inset, inset, -inset, -inset);
        drawFocusRing(*painter, ring);
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
    if (element != CE_TabBarTabShape || !tab || !painter || !(tab->state & State_Enabled))
        return;
    strokeBoundary(*painter, *tab, false);
    if (!(tab->state & State_Selected))
        return;
    QRect marked = tab->rect;
    switch (tab->shape) {
    case QTabBar::RoundedSouth:
    case QTabBar::TriangularSouth:
        marked.setTop(marked.bottom() - chosenTabBar + 1);
        break;
    case QTabBar::RoundedWest:
    case QTabBar::TriangularWest:
        marked.setWidth(chosenTabBar);
        break;
    case QTabBar::RoundedEast:
    case QTabBar::TriangularEast:
        marked.setLeft(marked.right() - chosenTabBar + 1);
        break;
    default:
        marked.setHeight(chosenTabBar);
        break;
    }
    painter->fillRect(marked, tab->palette.color(QPalette::Highlight));
}

} // namespace pelorin
