#pragma once

#include <QFont>
#include <QWidget>

namespace pelorin {

// The text styles of the bars and the welcome screen, scaled from the desktop's font.
struct TextStyle {
    static QFont caption(QFont base) { return scaled(std::move(base), 0.85); }
    static QFont callout(QFont base) { return scaled(std::move(base), 0.95); }
    static QFont title2(QFont base) { return scaled(std::move(base), 1.4); }
    static QFont title3(QFont base) { return scaled(std::move(base), 1.25); }
    static QFont headline(QFont base) {
        base.setWeight(QFont::DemiBold);
        return base;
    }
    // The secondary colour of captions, counts and explanations.
    static void secondary(QWidget& text) { text.setForegroundRole(QPalette::PlaceholderText); }
    static void secondaryCaption(QWidget& text) {
        text.setFont(caption(text.font()));
        secondary(text);
    }

private:
    static QFont scaled(QFont base, qreal factor) {
        base.setPointSizeF(base.pointSizeF() * factor);
        return base;
    }
};

} // namespace pelorin
