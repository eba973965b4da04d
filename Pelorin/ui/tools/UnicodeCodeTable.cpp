#include "Pelorin/ui/tools/UnicodeCodeTable.h"

#include "Pelorin/model/tools/SemanticDraft.h"

#include <utility>

namespace pelorin {

namespace {

QString codeTableText(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

UnicodeCodeTable::UnicodeCodeTable(SemanticDraft& draft, std::function<void()> edited,
                                   QObject* parent)
    : QAbstractTableModel(parent), draft_(draft), edited_(std::move(edited)) {
    rows_ = draft_.visibleCodes();
}

void UnicodeCodeTable::reload() {
    beginResetModel();
    rows_ = draft_.visibleCodes();
    endResetModel();
}

void UnicodeCodeTable::refreshTexts() {
    if (!rows_.empty())
        emit dataChanged(index(0, reviewed), index(rowCount() - 1, reviewed));
}

int UnicodeCodeTable::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int UnicodeCodeTable::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 3;
}

QVariant UnicodeCodeTable::data(const QModelIndex& index, int role) const {
    const PDFFont* font = draft_.font();
    if (!font || !index.isValid() || index.row() >= rowCount())
        return {};
    const UnicodeMapping& row = font->codes[codeIndex(index.row())];
    switch (index.column()) {
    case code:
        if (role == Qt::DisplayRole)
            return codeTableText(row.code);
        if (role == Qt::AccessibleTextRole)
            return tr("Code %1").arg(codeTableText(row.code));
        break;
    case original:
        if (role == Qt::DisplayRole)
            return codeTableText(SemanticDraft::originalShown(row.text));
        if (role == Qt::AccessibleTextRole)
            return tr("Original %1").arg(codeTableText(SemanticDraft::originalShown(row.text)));
        if (role == placeholderRole)
            return row.text.empty();
        break;
    case reviewed:
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return codeTableText(draft_.mappedText(font->id, row));
        if (role == Qt::AccessibleTextRole)
            return tr("Unicode for %1").arg(codeTableText(row.code));
        if (role == sourceRole)
            return codeTableText(
                SemanticDraft::recoverySource(*font, row.code).value_or(std::string()));
        break;
    default:
        break;
    }
    return {};
}

QVariant UnicodeCodeTable::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case code:
        return tr("Code");
    case original:
        return tr("Original");
    case reviewed:
        return tr("Reviewed Unicode");
    default:
        return {};
    }
}

Qt::ItemFlags UnicodeCodeTable::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    const PDFFont* font = draft_.font();
    if (index.isValid() && index.column() == reviewed && font && font->editable)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool UnicodeCodeTable::setData(const QModelIndex& index, const QVariant& value, int role) {
    const PDFFont* font = draft_.font();
    if (role != Qt::EditRole || !font || !font->editable || !index.isValid() ||
        index.column() != reviewed || index.row() >= rowCount())
        return false;
    const UnicodeMapping& row = font->codes[codeIndex(index.row())];
    draft_.setMapping(font->id, row, value.toString().toStdString());
    emit dataChanged(index, index);
    if (edited_)
        edited_();
    return true;
}

} // namespace pelorin
