#pragma once

#include "Pelorin/ui/widgets/rows/WrappedRowDelegate.h"

class QListView;
class QListWidgetItem;

namespace pelorin {

// Draws a list row as its title (the display text) over at most two lines and, under it, its
// caption (`captionRole`) in the caption font and the secondary colour, after the row's icon when
// it has one: the fonts of the fonts list ("Embedded · 3 used codes"), the controls of the
// form-control builder (kind and page), the files of a batch with their status.
class CaptionedRowDelegate final : public WrappedRowDelegate {
    Q_OBJECT

public:
    static constexpr int titleLines = 2;
    static constexpr int captionRole = Qt::UserRole + 1;

    // The row's room: above and below, at each side, and the caption's most lines (0: any).
    struct Spacing {
        int vertical = 6;
        int side = 6;
        int captionLines = 0;
    };

    // Gives `item` its title and caption; assistive technology reads the title as the row's
    // name and the caption as its description. Changes nothing that is already so.
    static void setTexts(QListWidgetItem& item, const QString& title, const QString& caption);

    // Draws `list`'s rows, which follow the list's width (wrapping, never scrolling sideways) and
    // scroll by pixel, since rows differ in height.
    static void install(QListView& list, Spacing spacing);

    explicit CaptionedRowDelegate(Spacing spacing, QObject* parent = nullptr)
        : WrappedRowDelegate(parent), spacing_(spacing) {}

private:
    int layout(const QStyleOptionViewItem& option, const QModelIndex& index, int width,
               QPainter* painter) const override;

    Spacing spacing_;
};

} // namespace pelorin
