#pragma once

#include <QFont>

namespace pelorin {

// The text styles of the bars and the welcome screen, scaled from the desktop's font.
struct TextStyle {
    static QFont caption(QFont base) { return scaled(std::move(base), 0.85); }
    static QFont callout(QFont base) { return scaled(std::move(base), 0.95); }
    static QFont title3(QFont base) { return scaled(std::move(base), 1.25); }
    static QFont headline(QFont base) {
        base.setWeight(QFont::DemiBold);
        return base;
    }

private:
    static QFont scaled(QFont base, qreal factor) {
        base.setPointSizeF(base.pointSizeF() * factor);
        return base;
    }
};

} // namespace pelorin
