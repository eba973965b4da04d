/*
 * Measures and draws the text with its own `QTextLayout` rather than through `QLabel`, so that
 * height and drawing follow the same wrapping rule. `wrapped` breaks a text for a width,
 * `heightForWidth` counts those lines up to the limit, and `shownText` cuts the text that goes
 * past it. `paintEvent` wraps the cut text again and draws it; `text()` itself is left alone.
 */
#include "Pelorin/ui/widgets/LineLimitedLabel.h"

#include <QPainter>
#include <QTextLayout>

#include <algorithm>

namespace pelorin {

namespace {

// Lays the text out in lines of the given width, breaking at word boundaries where it can.
std::vector<QTextLine> wrapped(QTextLayout& layout, int width) {
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    std::vector<QTextLine> lines;
    layout.beginLayout();
    // `createLine` gives an invalid line once the text is used up, which ends the loop. Each valid
    // line needs its width set before the next is made, since that decides where the next one
    // starts.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(width, 1));
        lines.push_back(line);
    }
    layout.endLayout();
    return lines;
}

// Line breaks become spaces: the label wraps by its width alone.
QString flattened(const QString& text) {
    QString flat = text;
    flat.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return flat;
}

} // namespace

LineLimitedLabel::LineLimitedLabel(int maximumLines, QWidget* parent)
    : QLabel(parent), maximumLines_(std::max(maximumLines, 1)) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QString LineLimitedLabel::shownText() const {
    return shownText(contentsRect().width());
}

QString LineLimitedLabel::shownText(int width) const {
    const QString flat = flattened(text());
    QTextLayout layout(flat, font());
    const std::vector<QTextLine> lines = wrapped(layout, width);
    if (static_cast<int>(lines.size()) <= maximumLines_)
        return flat;
    // The lines before the last shown one stay as wrapped; the rest is cut on the last line.
    const int lastStart = lines[static_cast<std::size_t>(maximumLines_ - 1)].textStart();
    // With a limit of 2 and lines starting at 0, 20 and 41, the first 20 characters stay and
    // everything from 20 on is elided to the width of one line.
    return flat.left(lastStart) +
           fontMetrics().elidedText(flat.mid(lastStart), Qt::ElideRight, std::max(width, 1));
}

bool LineLimitedLabel::hasHeightForWidth() const {
    return true;
}

int LineLimitedLabel::heightForWidth(int width) const {
    const QMargins margins = contentsMargins();
    const int room = width - margins.left() - margins.right();
    QTextLayout layout(flattened(text()), font());
    // Five wrapped lines under a limit of 3, with line spacing 16 and margins of 2 above and
    // below, give 3 * 16 + 4 = 52.
    const int lines = std::clamp(static_cast<int>(wrapped(layout, room).size()), 1, maximumLines_);
    return lines * fontMetrics().lineSpacing() + margins.top() + margins.bottom();
}

QSize LineLimitedLabel::sizeHint() const {
    const QSize whole = QLabel::sizeHint();
    // The width is the one `QLabel` wants, but its height would count every line, so the limited
    // height replaces it.
    return {whole.width(), heightForWidth(whole.width())};
}

QSize LineLimitedLabel::minimumSizeHint() const {
    return {0, fontMetrics().lineSpacing() + contentsMargins().top() + contentsMargins().bottom()};
}

void LineLimitedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect room = contentsRect();
    QTextLayout layout(shownText(room.width()), font());
    const std::vector<QTextLine> lines = wrapped(layout, room.width());
    const int lineSpacing = fontMetrics().lineSpacing();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        QTextLine line = lines[i];
        const qreal spare = room.width() - line.naturalTextWidth();
        const qreal indent = alignment() & Qt::AlignRight     ? spare
                             : alignment() & Qt::AlignHCenter ? spare / 2
                                                              : 0;
        // `QTextLine` is a handle into the layout, so placing this copy places the line that
        // `layout.draw` paints. The step is the line spacing that `heightForWidth` counts with.
        line.setPosition(QPointF(indent, static_cast<qreal>(i) * lineSpacing));
    }
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    layout.draw(&painter, room.topLeft());
}

} // namespace pelorin
