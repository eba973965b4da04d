#include "Pelorin/ui/drafting/ProposalRowModel.h"

#include "Pelorin/model/drafting/TaggingProposalController.h"
#include "core/structure/StructureRow.h"

#include <QStringList>

namespace pelorin {

ProposalRowModel::ProposalRowModel(const TaggingProposalController& controller, QObject* parent)
    : QAbstractListModel(parent), controller_(controller) {}

void ProposalRowModel::reload() {
    beginResetModel();
    items_ = controller_.shownItems();
    endResetModel();
}

int ProposalRowModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(items_.size());
}

QVariant ProposalRowModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return {};
    const StructureItem& item = *items_[static_cast<std::size_t>(index.row())];
    const TaggingNote* note = controller_.note(item.id);
    switch (role) {
    case headingRole: {
        QStringList heading{QString::fromStdString(StructureRow::name(item.role))};
        if (note) {
            heading << QString::fromStdString(note->label());
            if (note->flagged)
                heading << tr("Flagged");
            if (note->page)
                heading << tr("Page %1").arg(*note->page);
        }
        return heading.join(QStringLiteral(" \u00b7 "));
    }
    case contentRole:
        return QString::fromStdString(controller_.text(item));
    case reasonRole:
        return note ? QString::fromStdString(note->reason) : QString();
    case indentRole:
        return controller_.flaggedOnly() ? 0 : controller_.depth(item) * indentPerLevel;
    case Qt::DisplayRole: {
        QStringList lines{data(index, headingRole).toString()};
        const QString content = data(index, contentRole).toString();
        if (!content.isEmpty())
            lines << content;
        lines << data(index, reasonRole).toString();
        return lines.join(QLatin1Char('\n'));
    }
    default:
        return {};
    }
}

} // namespace pelorin
