#include "Pelorin/ui/panels/StructurePreviewDelegate.h"

#include "Pelorin/ui/panels/StructurePreviewRowModel.h"
#include "Pelorin/ui/widgets/Brand.h"
#include "Pelorin/ui/widgets/TextStyle.h"
#include "Pelorin/ui/widgets/symbols/Symbol.h"

#include <QFontDatabase>
#include <QPainter>

#include <algorithm>

namespace pelorin {
namespace {

constexpr int horizontalMargin = 10;
constexpr int verticalMargin = 7;
constexpr int columnGap = 8;
constexpr int previewLineGap = 2;
constexpr int warningSide = 12;
constexpr int warningGap = 4;

} // namespace

StructurePreviewDelegate::StructurePreviewDelegate(QObject* parent)
    : WrappedRowDelegate(parent), warning_(symbol(QStringLiteral("dialog-warning"),
                                                  QStyle::SP_MessageBoxWarning, Brand::warning)) {}

int StructurePreviewDelegate::layout(const QStyleOptionViewItem& option, const QModelIndex& index,
                                     int width, QPainter* painter) const {
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const QColor primary = textColor(option, QPalette::Text);
    const QColor secondary = textColor(option, QPalette::PlaceholderText);

    const QFont roleFont = TextStyle::headline(option.font);
    const QFont contentFont = option.font;
    const QFont detailFont = TextStyle::caption(option.font);
    const QFont positionFont =
        TextStyle::caption(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    const QFont pageFont = TextStyle::caption(TextStyle::caption(option.font));
    const QFontMetrics roleMetrics(roleFont);

    const int left = option.rect.left() + horizontalMargin;
    const int top = option.rect.top() + verticalMargin;
    const int baseline = top + roleMetrics.ascent();
    const QString page = index.data(StructurePreviewRowModel::pageRole).toString();
    const int pageWidth = page.isEmpty() ? 0 : QFontMetrics(pageFont).horizontalAdvance(page);
    const int textLeft = left + positionColumn + columnGap;
    const int textRight = option.rect.left() + width - horizontalMargin -
                          (page.isEmpty() ? 0 : pageWidth + columnGap);
    const int textWidth = std::max(1, textRight - textLeft);

    if (painter) {
        painter->setPen(secondary);
        const QString position = index.data(StructurePreviewRowModel::positionRole).toString();
        const QFontMetrics metrics(positionFont);
        painter->setFont(positionFont);
        painter->drawText(
            QPoint(left + positionColumn - metrics.horizontalAdvance(position), baseline),
            position);
        if (!page.isEmpty()) {
            painter->setFont(pageFont);
            painter->drawText(QPoint(textRight + columnGap, baseline), page);
        }
        painter->setPen(primary);
    }

    int y = top;
    y += drawLines(
        painter,
        {roleMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, textWidth)},
        roleFont, textLeft, y);
    const QString content = index.data(StructurePreviewRowModel::contentRole).toString();
    if (!content.isEmpty())
        y += previewLineGap + drawLines(painter,
                                        lines(content, contentFont, textWidth, contentLines),
                                        contentFont, textLeft, y + previewLineGap);
    const QString details = index.data(StructurePreviewRowModel::detailRole).toString();
    if (!details.isEmpty()) {
        if (painter)
            painter->setPen(secondary);
        y += previewLineGap + drawLines(painter, lines(details, detailFont, textWidth), detailFont,
                                        textLeft, y + previewLineGap);
        if (painter)
            painter->setPen(primary);
    }
    const int warningLeft = textLeft + warningSide + warningGap;
    const int warningWidth = std::max(1, textWidth - warningSide - warningGap);
    const QFontMetrics detailMetrics(detailFont);
    for (const QString& warning :
         index.data(StructurePreviewRowModel::warningsRole).toStringList()) {
        y += previewLineGap;
        if (painter)
            warning_.paint(painter,
                           QRect(textLeft, y + (detailMetrics.height() - warningSide) / 2,
                                 warningSide, warningSide),
                           Qt::AlignCenter, selected ? QIcon::Selected : QIcon::Normal);
        y += drawLines(painter, lines(warning, detailFont, warningWidth), detailFont, warningLeft,
                       y);
    }
    return y + verticalMargin - option.rect.top();
}

} // namespace pelorin
