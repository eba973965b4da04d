#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace pelorin {

// The frame a window needs to hold a sheet: it grows to the sheet plus its margins, keeps its
// left and top edges where it can, and stays inside the screen's available area.
struct SheetFit {
    static constexpr int horizontalMargin = 48;
    static constexpr int verticalMargin = 72;

    static QRect grown(const QRect& frame, const QSize& sheet, const QRect& screen);
    // The size a sheet that wants `wanted` takes on a screen with `screen` available.
    static QSize capped(const QSize& wanted, const QRect& screen);
    // Where a window of `size` opens over the window framed by `host`: centred on it, moved just
    // far enough to lie wholly inside the screen's available area (its top left corner there
    // when it is larger than that area).
    static QPoint centred(const QRect& host, const QSize& size, const QRect& screen);
};

} // namespace pelorin
