#pragma once

#include <QRect>

#include <optional>

namespace pelorin {

// How wide the workspace must be for its visible columns, and the window frame that gives it.
struct WindowRoom {
    static constexpr int inspectorWidth = 315;
    static constexpr int detailWidth = 690;
    static constexpr int sidebarAndDetailWidth = 935;

    static int neededWidth(bool inspector, bool detailOnly);
    // The wider frame, or nothing when the content is wide enough: the window grows to the right
    // and moves left only as far as the available area requires; it never shrinks.
    static std::optional<QRect> widened(const QRect& frame, int contentWidth, int neededWidth,
                                        const QRect& available);
};

} // namespace pelorin
