#include "Pelorin/ui/structure/StructureElementDelegate.h"

#include "Pelorin/ui/structure/StructureElementListModel.h"
#include "Pelorin/ui/widgets/Brand.h"
#include "Pelorin/ui/widgets/TextStyle.h"
#include "Pelorin/ui/widgets/symbols/Symbol.h"

#include <QPainter>

#include <algorithm>

namespace pelorin {
namespace {

constexpr int elementMargin = 8;
constexpr int elementVerticalMargin = 6;
constexpr int elementLineGap = 2;
constexpr int flagSide = 11;
constexpr int flagGap = 3;
constexpr int flagLeading = 8;

QFont roleFont(const QFont& base) {
    return TextStyle::headline(TextStyle::caption(base));
}

} // namespace

StructureElementDelegate::StructureElementDelegate(QObject* parent)
    : WrappedRowDelegate(parent),
      flag_(symbol(QStringLiteral("flag"), QStyle::SP_MessageBoxWarning, Brand::warning)) {}

int StructureElementDelegate::layout(const QStyleOptionViewItem& option, const QModelIndex& index,
                                     int width, QPainter* painter) const {
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const bool dark = Brand::isDark(option.palette);
    const QPalette::ColorGroup group =
        option.state.testFlag(QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;
    const QColor onSelection = option.palette.color(group, QPalette::HighlightedText);

    const QFont nameFont = roleFont(option.font);
    const QFont flagFont = TextStyle::caption(option.font);
    const QFont labelFont = option.font;
    const QFontMetrics nameMetrics(nameFont);
    const QFontMetrics labelMetrics(labelFont);

    const int indent = index.data(StructureElementListModel::indentRole).toInt();
    const int left = option.rect.left() + elementMargin + indent;
    const int right = option.rect.left() + width - elementMargin;
    const int textWidth = std::max(1, right - left);
    int y = option.rect.top() + elementVerticalMargin;

    // First line: the role's name, then the flag of a flagged proposal.
    const QString flagText = tr("Flagged");
    const bool flagged = index.data(StructureElementListModel::flaggedRole).toBool();
    const int flagWidth = flagged ? flagLeading + flagSide + flagGap +
                                        QFontMetrics(flagFont).horizontalAdvance(flagText)
                                  : 0;
    const QString name = nameMetrics.elidedText(index.data(Qt::DisplayRole).toString(),
                                                Qt::ElideRight, std::max(1, textWidth - flagWidth));
    if (painter) {
        painter->setFont(nameFont);
        painter->setPen(selected ? onSelection : Brand::accent.in(dark));
        painter->drawText(QPoint(left, y + nameMetrics.ascent()), name);
        if (flagged) {
            const int flagLeft = left + nameMetrics.horizontalAdvance(name) + flagLeading;
            flag_.paint(
                painter,
                QRect(flagLeft, y + (nameMetrics.height() - flagSide) / 2, flagSide, flagSide),
                Qt::AlignCenter, selected ? QIcon::Selected : QIcon::Normal);
            painter->setFont(flagFont);
            painter->setPen(selected ? onSelection : Brand::warning.in(dark));
            painter->drawText(QPoint(flagLeft + flagSide + flagGap, y + nameMetrics.ascent()),
                              flagText);
        }
    }
    y += nameMetrics.height() + elementLineGap;

    // Second line: the preview label, or the placeholder of an element without text.
    QString label = index.data(StructureElementListModel::labelRole).toString();
    const bool placeholder = label.isEmpty();
    if (placeholder)
        label = index.data(StructureElementListModel::placeholderRole).toString();
    const QStringList lines = WrappedRowDelegate::lines(label, labelFont, textWidth, labelLines);
    if (painter) {
        painter->setFont(labelFont);
        painter->setPen(option.palette.color(
            group, selected ? QPalette::HighlightedText
                            : (placeholder ? QPalette::PlaceholderText : QPalette::Text)));
        for (qsizetype line = 0; line < lines.size(); ++line)
            painter->drawText(QPoint(left, y + static_cast<int>(line) * labelMetrics.lineSpacing() +
                                               labelMetrics.ascent()),
                              lines[line]);
    }
    y += static_cast<int>(std::max<qsizetype>(1, lines.size())) * labelMetrics.lineSpacing();
    return y + elementVerticalMargin - option.rect.top();
}

} // namespace pelorin
