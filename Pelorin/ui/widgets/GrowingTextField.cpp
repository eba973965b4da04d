/*
 * Keeps the field's fixed height in step with the number of wrapped lines its text takes. A change
 * of text or size runs `fitHeight`, which counts the lines, clamps the count between the two
 * limits and sets the height that `heightFor` works out.
 */
#include "Pelorin/ui/widgets/GrowingTextField.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace pelorin {

GrowingTextField::GrowingTextField(int maximumLines, QWidget* parent)
    : QPlainTextEdit(parent), maximumLines_(maximumLines) {
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QPlainTextEdit::textChanged, this, &GrowingTextField::fitHeight);
    fitHeight();
}

void GrowingTextField::setMinimumLines(int lines) {
    // With `maximumLines` 4, asking for 6 gives 4 and asking for 0 gives 1.
    minimumLines_ = std::clamp(lines, 1, maximumLines_);
    fitHeight();
}

QSize GrowingTextField::sizeHint() const {
    return {QPlainTextEdit::sizeHint().width(), height()};
}

QSize GrowingTextField::minimumSizeHint() const {
    return {QPlainTextEdit::minimumSizeHint().width(), heightFor(minimumLines_)};
}

void GrowingTextField::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // An ignored key event goes on to the parent widget.
        event->ignore();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void GrowingTextField::insertFromMimeData(const QMimeData* source) {
    if (!source->hasText())
        return;
    QString text = source->text();
    // The pair goes first, so that it gives one space and not two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    insertPlainText(text);
}

void GrowingTextField::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    fitHeight();
}

int GrowingTextField::heightFor(int lines) const {
    const QMargins margins = contentsMargins();
    const qreal line = fontMetrics().lineSpacing();
    // With line spacing 17, document margin 4, frame width 1 and no contents margins, three lines
    // give 51 + 8 + 2 = 61.
    return static_cast<int>(std::ceil(line * lines + 2 * document()->documentMargin())) +
           margins.top() + margins.bottom() + 2 * frameWidth();
}

void GrowingTextField::fitHeight() {
    int lines = 0;
    // A block that has no laid-out lines yet still counts as one.
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        lines += std::max(1, block.layout() ? block.layout()->lineCount() : 1);
    const int height = heightFor(std::clamp(lines, minimumLines_, maximumLines_));
    // Setting the height resizes the field, which leads back here through `resizeEvent`; the
    // comparison ends that round.
    if (height != this->height()) {
        setFixedHeight(height);
        updateGeometry();
    }
}

} // namespace pelorin
