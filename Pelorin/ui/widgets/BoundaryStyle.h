#pragma once

#include <QColor>
#include <QProxyStyle>

#include <array>

namespace pelorin {

// Fusion with a visible boundary on every control. Fusion outlines check boxes, text fields,
// pickers, steppers, buttons and framed lists in the window's colour darkened, which on a dark
// window is nearly the window itself (1.1:1) and on a light one about 1.6:1; WCAG 1.4.11 asks 3:1
// for what identifies a control. This style draws each of those outlines again in
// Brand::boundary of the palette, which reaches 3:1 against the window, the fields' base and the
// buttons' colour; an outline that shows keyboard focus or the default button keeps the
// highlight's colour. Tabs and the pane under them are outlined the same way, and the chosen tab
// carries a bar in the highlight's colour along its outer edge, so that it stands out from the
// others by 3:1 too. Keyboard focus shows as a solid ring in Brand::focusRing, which reaches 3:1
// against what it is drawn on. The application installs it for the light and dark appearances and
// where the desktop's own style is Fusion; accented buttons draw their plain state with it too.
class BoundaryStyle final : public QProxyStyle {
    Q_OBJECT

public:
    // The width of the ring that shows keyboard focus, in pixels.
    static constexpr int focusRingWidth = 2;

    BoundaryStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;

private:
    // Brand::boundary of `palette`, kept for the last palette asked: controls repaint often.
    QColor boundaryOf(const QPalette& palette) const;
    void strokeBoundary(QPainter& painter, const QStyleOption& option, bool rounded) const;
    // The ring that shows keyboard focus on a tab, a check box's text or a list's item.
    void drawFocusRing(QPainter& painter, const QStyleOption& option) const;

    mutable std::array<QRgb, 3> boundaryFor_{}; // window, base and button of the kept colour
    mutable QColor boundary_;
};

} // namespace pelorin
