#pragma once

#include <QColor>
#include <QPalette>
#include <QRgb>

namespace pelorin {

// One colour of the palette: a light and a dark 24-bit sRGB value (0xRRGGBB, opacity 1).
struct BrandColor {
    QRgb light;
    QRgb dark;

    QColor in(bool darkAppearance) const {
        return QColor::fromRgb(qRgb(qRed(darkAppearance ? dark : light),
                                    qGreen(darkAppearance ? dark : light),
                                    qBlue(darkAppearance ? dark : light)));
    }
};

// The colours of the interface, each with its light and its dark value.
struct Brand {
    static constexpr BrandColor ink{0x15201C, 0xF4F6F2};
    static constexpr BrandColor muted{0x58625D, 0xB4BDB6};
    static constexpr BrandColor accent{0x5B50D6, 0xAAA3FF};
    static constexpr BrandColor soft{0xE9E7FA, 0x302D58};
    static constexpr BrandColor success{0x0F6B64, 0x62D1C3};
    static constexpr BrandColor danger{0xA8201A, 0xFF9D94};
    static constexpr BrandColor warning{0x8A4B00, 0xFFB86B};

    // The tint of prominent buttons, the same in both appearances.
    static QColor controlAccent() { return QColor::fromRgbF(0.357f, 0.314f, 0.839f); }

    // Whether a palette draws dark: its window colour is darker than middle grey.
    static bool isDark(const QPalette& palette) {
        return palette.color(QPalette::Window).lightness() < 128;
    }
    // The palette the "light" and "dark" appearances install.
    static QPalette palette(bool dark);

    // WCAG's least contrast of text with its background (1.4.3), which every text style reaches.
    static constexpr double textContrast = 4.5;
    // `platform` with every colour of text (also secondary text, links, tooltips) moved just far
    // enough towards black or white to reach `textContrast` against each background it is drawn
    // on, and the selection's background against the selected text: the desktop's own colours
    // wherever they already reach it. Made opaque; disabled text keeps its colours.
    static QPalette legible(QPalette platform);

    // The colour nearest to `color` that reaches `target` against `background`, moving towards
    // black or white; `color` itself when it already does, or when nothing does.
    static QColor reaching(const QColor& color, const QColor& background, double target);

    // WCAG's least contrast of what identifies a control, such as its boundary, with the colours
    // next to it (1.4.11).
    static constexpr double boundaryContrast = 3.0;
    // The colour of the boundary of check boxes, text fields, pickers, steppers, buttons and
    // framed lists in `palette` (its active colours): Fusion's own outline, the window's colour
    // darkened, moved just far enough towards black or white to reach `boundaryContrast` against
    // the window, the fields' base and the buttons' colour.
    static QColor boundary(const QPalette& palette);
    // The colour of the ring that shows keyboard focus in `palette` (its active colours): the
    // highlight's, moved just far enough towards black or white to reach `boundaryContrast`
    // against `background`, the colour the ring is drawn on, or where that is not known against
    // the window, the fields' base and the buttons' colour (WCAG 1.4.11 and 2.4.7).
    static QColor focusRing(const QPalette& palette, const QColor& background = QColor());
};

} // namespace pelorin
