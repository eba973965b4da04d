#pragma once

#include <QIcon>
#include <QStyledItemDelegate>

#include <map>
#include <utility>

namespace pelorin {

// Draws one row of the tag list on one line: the role's symbol in the accent colour in a column
// of its own, the title over the role and page in a smaller secondary style (each on one line,
// shortened with "…"), and the pencil of an edited element at the trailing edge; indented by the
// row's depth. Selection and keyboard focus are drawn by the style.
class StructureRowDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    static constexpr int symbolSide = 15;
    static constexpr int symbolColumn = 20;
    static constexpr int editedSide = 13;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const QIcon& icon(const QString& name, bool accent) const;

    mutable std::map<std::pair<QString, bool>, QIcon> icons_;
};

} // namespace pelorin
