#include "Pelorin/ui/tools/UnicodeCodeDelegate.h"

#include "Pelorin/ui/tools/UnicodeCodeTable.h"
#include "Pelorin/ui/widgets/Brand.h"
#include "Pelorin/ui/widgets/TextStyle.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLineEdit>
#include <QPainter>

#include <algorithm>

namespace pelorin {

namespace {

constexpr int codeCellPadding = 4;

QFont sourceFont(const QFont& base) {
    return TextStyle::caption(TextStyle::caption(base));
}

} // namespace

int UnicodeCodeDelegate::rowHeight(const QFont& font, bool withSources) {
    const int text = QFontMetrics(font).height() + 2 * codeCellPadding;
    return withSources ? text + QFontMetrics(sourceFont(font)).height() : text;
}

void UnicodeCodeDelegate::initStyleOption(QStyleOptionViewItem* option,
                                          const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    if (index.column() == UnicodeCodeTable::code) {
        QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        fixed.setPointSizeF(TextStyle::caption(option->font).pointSizeF());
        option->font = fixed;
    }
    if (index.data(UnicodeCodeTable::placeholderRole).toBool() &&
        !option->state.testFlag(QStyle::State_Selected))
        option->palette.setColor(QPalette::Text, option->palette.color(QPalette::PlaceholderText));
}

void UnicodeCodeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    QStyleOptionViewItem item(option);
    initStyleOption(&item, index);
    const QString text = item.text;
    item.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    // The style draws the selection and focus over the whole row; the texts keep its first line,
    // so that every column lines up with the field of the reviewed text.
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
    QRect line = item.rect;
    line.setHeight(std::min(item.rect.height(), rowHeight(option.font, false)));
    const bool editable = index.flags().testFlag(Qt::ItemIsEditable);
    const bool selected = item.state.testFlag(QStyle::State_Selected);
    painter->save();
    const QRect textRect =
        line.adjusted(codeCellPadding + (editable ? 3 : 0), 0, -codeCellPadding, 0);
    painter->setFont(item.font);
    painter->setPen(item.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(item.font).elidedText(text, Qt::ElideRight, textRect.width()));
    const QString source = index.data(UnicodeCodeTable::sourceRole).toString();
    if (!source.isEmpty()) {
        const QFont small = sourceFont(item.font);
        painter->setFont(small);
        painter->setPen(
            item.palette.color(selected ? QPalette::HighlightedText : QPalette::PlaceholderText));
        const QRect below(textRect.left(), line.bottom() + 1, textRect.width(),
                          item.rect.bottom() - line.bottom());
        painter->drawText(below, Qt::AlignLeft | Qt::AlignTop,
                          QFontMetrics(small).elidedText(source, Qt::ElideRight, below.width()));
    }
    // A reviewed text that can be typed looks like the field it becomes.
    if (editable) {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Brand::muted.in(Brand::isDark(option.palette)));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(QRectF(line.adjusted(1, 2, -3, -2)).adjusted(0.5, 0.5, -0.5, -0.5),
                                 4, 4);
    }
    painter->restore();
}

QWidget* UnicodeCodeDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                           const QModelIndex& index) const {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* field = qobject_cast<QLineEdit*>(editor)) {
        field->setAccessibleName(index.data(Qt::AccessibleTextRole).toString());
        connect(field, &QLineEdit::textEdited, this, &UnicodeCodeDelegate::commitTyped);
    }
    return editor;
}

void UnicodeCodeDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    const auto* field = qobject_cast<QLineEdit*>(editor);
    if (field && field->text() == index.data(Qt::EditRole).toString())
        return;
    QStyledItemDelegate::setEditorData(editor, index);
}

void UnicodeCodeDelegate::commitTyped() {
    if (auto* field = qobject_cast<QWidget*>(sender()))
        emit commitData(field);
}

void UnicodeCodeDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                               const QModelIndex&) const {
    QRect field = option.rect;
    field.setHeight(std::min(option.rect.height(), rowHeight(option.font, false)));
    editor->setGeometry(field);
}

} // namespace pelorin
