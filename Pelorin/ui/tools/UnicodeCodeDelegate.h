#pragma once

#include <QStyledItemDelegate>

namespace pelorin {

// Draws the cells of the character-code table: codes in a fixed-width face, a stand-in original
// ("Unknown") in the secondary colour, and under a reviewed text where its recovered suggestion
// comes from, in small secondary type. Editing uses a line editor that commits as it is typed in.
class UnicodeCodeDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The height of a row: one line of text, or two where sources are shown.
    static int rowHeight(const QFont& font, bool withSources);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // A line editor named for its code, whose every change reaches the draft at once.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    // Leaves an open field alone when the model holds what it shows, so that the text typed so far
    // (and the cursor within it) stays as the person left it.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    // The editor takes the upper line, where the field is drawn; the source stays readable.
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

private:
    // Hands the text of the line editor that changed to the model.
    void commitTyped();

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

} // namespace pelorin
