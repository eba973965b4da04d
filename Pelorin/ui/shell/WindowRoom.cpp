#include "Pelorin/ui/shell/WindowRoom.h"

#include <algorithm>

namespace pelorin {

int WindowRoom::neededWidth(bool inspector, bool detailOnly) {
    return (inspector ? inspectorWidth : 0) + (detailOnly ? detailWidth : sidebarAndDetailWidth);
}

std::optional<QRect> WindowRoom::widened(const QRect& frame, int contentWidth, int neededWidth,
                                         const QRect& available) {
    if (contentWidth >= neededWidth)
        return std::nullopt;
    const int width = std::min(available.width(), frame.width() - contentWidth + neededWidth);
    const int x = std::max(available.left(),
                           std::min(available.x() + available.width() - width, frame.left()));
    return QRect(x, frame.top(), width, frame.height());
}

} // namespace pelorin
