#pragma once

#include <QStringList>
#include <QStyledItemDelegate>

namespace pelorin {

// A list row whose texts wrap to the list's width: the style draws selection, hover and focus,
// and the subclass lays out and draws the content, the same code measuring and painting.
class WrappedRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // `text` broken into the lines it takes within `width`; with `maxLines` above 0 at most that
    // many, the last one shortened with "…" when text is left over. Line breaks in the text are
    // kept.
    static QStringList lines(const QString& text, const QFont& font, int width, int maxLines = 0);
    // Draws `lines` in `font` from `top` at `left` when `painter` is given; answers the height
    // they take.
    static int drawLines(QPainter* painter, const QStringList& lines, const QFont& font, int left,
                         int top);

protected:
    // The colour of a row's text of role `unselected` (such as Text or PlaceholderText), the
    // highlighted text's while the row is selected, in the colour group of the row's window.
    static QColor textColor(const QStyleOptionViewItem& option, QPalette::ColorRole unselected);
    // Lays out the row within `width` and draws it when `painter` is given; answers its height.
    virtual int layout(const QStyleOptionViewItem& option, const QModelIndex& index, int width,
                       QPainter* painter) const = 0;
    // Changes what the style draws behind the row before it draws it.
    virtual void prepareBackground(QStyleOptionViewItem&) const {}
};

} // namespace pelorin
