/*
 * Draws a row in two layers: the style paints the item without its text, then the thumbnail and
 * one or two lines of text go on top. What is shown about the page is read from the index through
 * the model's roles, and the picture is asked for while painting, which is what sets off its
 * render. paint and sizeHint share the same spacing constants, fonts and frame, so a change to the
 * layout has to be made in both.
 */
#include "Pelorin/ui/tools/PagePlanRowDelegate.h"

#include "Pelorin/model/tools/PagePlanListModel.h"
#include "Pelorin/ui/tools/PageThumbnails.h"
#include "Pelorin/ui/widgets/TextStyle.h"

#include <QApplication>
#include <QPainter>

#include <algorithm>

namespace pelorin {

namespace {

// Padding applies above and below the frame and inset at the left and right; rowSpacing parts the
// frame from the text, and lineSpacing the two lines of text.
constexpr int rowPadding = 6;
constexpr int rowInset = 8;
constexpr int rowSpacing = 12;
constexpr int lineSpacing = 2;
// The placeholder: the secondary colour at 15 % opacity.
constexpr float placeholderOpacity = 0.15f;

QFont pageLineFont(const QFont& base) {
    QFont font = base;
    font.setWeight(QFont::Medium);
    return font;
}

} // namespace

PagePlanRowDelegate::PagePlanRowDelegate(PageThumbnails& thumbnails, QObject* parent)
    : QStyledItemDelegate(parent), thumbnails_(thumbnails) {}

void PagePlanRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    QStyleOptionViewItem background = option;
    // This fills in the text from the index, so the text can be cleared only afterwards; otherwise
    // the style would draw the page name beneath the lines painted below.
    initStyleOption(&background, index);
    background.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);

    const QRect inner = option.rect.adjusted(rowInset, rowPadding, -rowInset, -rowPadding);
    const QSizeF frameSize = PageThumbnails::frame;
    // The centre comes in whole pixels, and the half takes the middle of that pixel. In a row 96
    // high starting at 0, the inner area covers 6 to 89, its centre is 47 and the frame starts at
    // 47 - 42 + 0.5 = 5.5.
    const QRectF frame(inner.left(), inner.center().y() - frameSize.height() / 2 + 0.5,
                       frameSize.width(), frameSize.height());
    painter->save();
    drawThumbnail(*painter, option, frame, index);

    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const QPalette& palette = option.palette;
    const QFont pageFont = pageLineFont(option.font);
    const QFont captionFont = TextStyle::caption(option.font);
    const QString page = index.data(Qt::DisplayRole).toString();
    const QString rotation = index.data(PagePlanListModel::RotationLineRole).toString();
    const int pageHeight = QFontMetrics(pageFont).height();
    const int captionHeight = rotation.isEmpty() ? 0 : QFontMetrics(captionFont).height();
    // The lines are centred as one block. With line heights of 16 and 13 the block is 16 + 2 + 13
    // = 31, so the first line starts 15 above the centre and the second 18 below the first;
    // without a rotation line the block is just 16.
    const int block = pageHeight + (rotation.isEmpty() ? 0 : lineSpacing + captionHeight);
    const int left = static_cast<int>(frame.right()) + rowSpacing;
    // In a view narrower than the frame the difference is negative, so the width stops at 0.
    const int width = std::max(0, inner.right() - left);
    int top = inner.center().y() - block / 2;
    painter->setFont(pageFont);
    painter->setPen(palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(QRect(left, top, width, pageHeight), Qt::AlignLeft | Qt::AlignVCenter, page);
    if (!rotation.isEmpty()) {
        top += pageHeight + lineSpacing;
        painter->setFont(captionFont);
        painter->setPen(
            palette.color(selected ? QPalette::HighlightedText : QPalette::PlaceholderText));
        painter->drawText(QRect(left, top, width, captionHeight), Qt::AlignLeft | Qt::AlignVCenter,
                          rotation);
    }
    painter->restore();
}

void PagePlanRowDelegate::drawThumbnail(QPainter& painter, const QStyleOptionViewItem& option,
                                        const QRectF& frame, const QModelIndex& index) const {
    // The source page number identifies the picture, so a row that moves in the plan keeps its
    // thumbnail.
    const auto source = index.data(PagePlanListModel::SourceRole).value<qint64>();
    const auto rotate = index.data(PagePlanListModel::RotateRole).value<qint64>();
    const qreal ratio = option.widget ? option.widget->devicePixelRatioF() : 1.0;
    const QImage image = thumbnails_.image(source, ratio);
    if (image.isNull()) {
        QColor placeholder = option.palette.color(QPalette::PlaceholderText);
        placeholder.setAlphaF(placeholderOpacity);
        painter.fillRect(frame, placeholder);
        return;
    }
    // Scaled to fit the frame once turned, about the frame's centre.
    const QSizeF size = image.deviceIndependentSize();
    // The remainder is nonzero for 90, 270 and -90 and zero for 0 and 180. A 64 by 83 image turned
    // a quarter takes up 83 by 64, so it is scaled by 64 / 83 and drawn at about 49 by 64 before
    // the turn.
    const bool quarter = rotate % 180 != 0;
    const QSizeF turned = quarter ? size.transposed() : size;
    const double scale = std::min(frame.width() / turned.width(), frame.height() / turned.height());
    const QSizeF drawn = size * scale;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Moving the origin to the frame's centre must come before the turn, so that a rectangle
    // centred on the origin turns in place; the other way round, the offset would be turned as
    // well.
    painter.translate(frame.center());
    painter.rotate(static_cast<qreal>(rotate));
    const QRectF page(QPointF(-drawn.width() / 2, -drawn.height() / 2), drawn);
    painter.drawImage(page, image);
    // A white page on a white list shows its edge.
    painter.setPen(QPen(option.palette.color(QPalette::Mid), 0));
    // Without a brush drawRect strokes the outline alone and leaves the image visible. A pen of
    // width 0 stays one pixel wide under any transform.
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(page);
    painter.restore();
}

// The width is 2 * 8 + 64 + 12 = 92 plus the wider line, each measured in its own font. The height
// is 2 * 6 + 84 = 96 with or without a rotation line, which suits a list that assumes rows of one
// size.
QSize PagePlanRowDelegate::sizeHint(const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    const QFontMetrics metrics(pageLineFont(option.font));
    const QString rotation = index.data(PagePlanListModel::RotationLineRole).toString();
    const int text = std::max(metrics.horizontalAdvance(index.data(Qt::DisplayRole).toString()),
                              QFontMetrics(TextStyle::caption(option.font))
                                  .horizontalAdvance(rotation.isEmpty() ? QString() : rotation));
    const QSizeF frame = PageThumbnails::frame;
    return {2 * rowInset + static_cast<int>(frame.width()) + rowSpacing + text,
            2 * rowPadding + static_cast<int>(frame.height())};
}

} // namespace pelorin
