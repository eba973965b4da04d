#include "Pelorin/ui/panels/StructureRowDelegate.h"

#include "Pelorin/ui/panels/StructureRowModel.h"
#include "Pelorin/ui/widgets/TextStyle.h"
#include "Pelorin/ui/widgets/rows/ItemBackground.h"
#include "Pelorin/ui/widgets/symbols/NamedSymbol.h"

#include <QPainter>

namespace pelorin {
namespace {

constexpr int rowMargin = 6;
constexpr int lineGap = 2;

} // namespace

const QIcon& StructureRowDelegate::icon(const QString& name, bool accent) const {
    const auto key = std::make_pair(name, accent);
    auto found = icons_.find(key);
    if (found == icons_.end())
        found = icons_
                    .emplace(key,
                             namedSymbol(name.toStdString(), accent ? Brand::accent : Brand::muted))
                    .first;
    return found->second;
}

void StructureRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    // Selection, hover and focus come from the style, the content from here.
    drawItemBackground(painter, item);

    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const QIcon::Mode mode = selected ? QIcon::Selected : QIcon::Normal;
    const QPalette::ColorGroup group =
        option.state.testFlag(QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;
    const QRect area = option.rect.adjusted(
        rowMargin + index.data(StructureRowModel::indentRole).toInt(), 0, -rowMargin, 0);

    painter->save();
    const QRect symbolBox(area.left(), area.top(), symbolColumn, area.height());
    icon(index.data(StructureRowModel::symbolRole).toString(), true)
        .paint(painter,
               QRect(symbolBox.left() + (symbolColumn - symbolSide) / 2,
                     symbolBox.center().y() - symbolSide / 2, symbolSide, symbolSide),
               Qt::AlignCenter, mode);

    int right = area.right();
    if (index.data(StructureRowModel::editedRole).toBool()) {
        icon(QStringLiteral("pencil"), false)
            .paint(painter,
                   QRect(right - editedSide, area.center().y() - editedSide / 2, editedSide,
                         editedSide),
                   Qt::AlignCenter, mode);
        right -= editedSide + rowMargin;
    }

    const QFont titleFont = option.font;
    const QFont detailFont = TextStyle::caption(option.font);
    const QFontMetrics titleMetrics(titleFont);
    const QFontMetrics detailMetrics(detailFont);
    const int textLeft = symbolBox.right() + 1 + rowMargin;
    const int width = std::max(0, right - textLeft);
    const int top =
        area.top() + (area.height() - titleMetrics.height() - lineGap - detailMetrics.height()) / 2;

    painter->setFont(titleFont);
    painter->setPen(
        option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(
        QRect(textLeft, top, width, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
        titleMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, width));
    painter->setFont(detailFont);
    painter->setPen(option.palette.color(group, selected ? QPalette::HighlightedText
                                                         : QPalette::PlaceholderText));
    painter->drawText(
        QRect(textLeft, top + titleMetrics.height() + lineGap, width, detailMetrics.height()),
        Qt::AlignLeft | Qt::AlignVCenter,
        detailMetrics.elidedText(index.data(StructureRowModel::detailRole).toString(),
                                 Qt::ElideRight, width));
    painter->restore();
}

QSize StructureRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    const int height = QFontMetrics(option.font).height() + lineGap +
                       QFontMetrics(TextStyle::caption(option.font)).height() + 2 * rowMargin;
    return {symbolColumn + 2 * rowMargin, height};
}

} // namespace pelorin
