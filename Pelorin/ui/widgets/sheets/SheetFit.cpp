#include "Pelorin/ui/widgets/sheets/SheetFit.h"

#include <algorithm>

namespace pelorin {

QRect SheetFit::grown(const QRect& frame, const QSize& sheet, const QRect& screen) {
    const int width =
        std::min(std::max(frame.width(), sheet.width() + horizontalMargin), screen.width());
    const int height =
        std::min(std::max(frame.height(), sheet.height() + verticalMargin), screen.height());
    // Screen y grows downwards here: the top edge stays unless the bottom would leave the screen.
    const int x =
        std::max(screen.left(), std::min(frame.left(), screen.x() + screen.width() - width));
    const int y =
        std::max(screen.top(), std::min(frame.top(), screen.y() + screen.height() - height));
    return {x, y, width, height};
}

QPoint SheetFit::centred(const QRect& host, const QSize& size, const QRect& screen) {
    const QPoint middle = host.center();
    const int x = std::max(screen.left(), std::min(middle.x() - size.width() / 2,
                                                   screen.x() + screen.width() - size.width()));
    const int y = std::max(screen.top(), std::min(middle.y() - size.height() / 2,
                                                  screen.y() + screen.height() - size.height()));
    return {x, y};
}

QSize SheetFit::capped(const QSize& wanted, const QRect& screen) {
    return {std::min(wanted.width(), screen.width() - horizontalMargin),
            std::min(wanted.height(), screen.height() - verticalMargin)};
}

} // namespace pelorin
