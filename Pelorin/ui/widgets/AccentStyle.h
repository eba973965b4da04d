#pragma once

#include <QProxyStyle>

class QAbstractButton;

namespace pelorin {

// The look of accented buttons in every appearance and under every style of the desktop. A push
// button that cannot be checked (a sheet's main action) is filled with the brand's control accent,
// any checkable button (a segment of a picker, a toggle) while it is checked; its text and symbol
// are then white; on a dark window the accent's edge is lightened to 3:1. Other buttons keep
// Fusion's look with its boundary at 3:1 (BoundaryStyle). Focus shows on all of them as a ring in
// the palette's highlight, set off from the button by a gap, so it is seen on the accent as on any
// background. A disabled button keeps the style's own look. The colours are read from the palette
// at each repaint, so a change of appearance reaches these buttons too.
class AccentStyle final : public QProxyStyle {
    Q_OBJECT

public:
    // Gives `button` this look; one style, owned by the application, serves every button.
    static void apply(QAbstractButton& button);

    // Whether `button` is drawn filled with the accent now.
    static bool accented(const QAbstractButton& button);

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override;
    // Push buttons grow by the room the ring takes around the accent.
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                           const QWidget* widget) const override;

private:
    AccentStyle();
};

} // namespace pelorin
