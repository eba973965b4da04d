#pragma once

#include <QIcon>
#include <QStyledItemDelegate>

namespace pelorin {

// Paints one position of the table workspace's grid as a bordered button, tinted with the brand
// accent while its cell is selected: for a cell that starts there, three lines (the role's name
// with a check mark while selected, the cell's text on at most two lines, then the spans and the
// number of linked headers); for a position a span covers, "Spanned cell". Keyboard focus shows as
// a ring around the button.
class TableCellDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    // The button, and the 6 points between buttons.
    static constexpr QSize button{156, 76};
    static constexpr int spacing = 6;
    static constexpr QSize cell{button.width() + spacing, button.height() + spacing};

    explicit TableCellDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QIcon check_;
    QIcon continuation_;
};

} // namespace pelorin
