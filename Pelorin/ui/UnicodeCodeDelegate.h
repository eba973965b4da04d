#pragma once

#include <QStyledItemDelegate>

namespace pelorin {

// Draws the cells of the character-code table: codes in a fixed-width face, a stand-in original
// ("Unknown") in the secondary colour, and under a reviewed text where its recovered suggestion
// comes from, in small secondary type. Editing uses the standard line editor.
class UnicodeCodeDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The height of a row: one line of text, or two where sources are shown.
    static int rowHeight(const QFont& font, bool withSources);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // The editor takes the upper line, where the field is drawn; the source stays readable.
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

} // namespace pelorin
