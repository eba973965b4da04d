/*
 * Serves the colour list to Qt views from a plain vector. setRows() swaps the whole content inside
 * a model reset, while data() builds texts on request and keeps one icon per colour string in a
 * cache.
 */
#include "Pelorin/ui/colour/ColorRowModel.h"

#include "Pelorin/ui/colour/ColorSamples.h"

#include <algorithm>

namespace pelorin {

void ColorRowModel::setRows(std::vector<ColorsModeState::Row> rows, const QColor& separator) {
    beginResetModel();
    rows_ = std::move(rows);
    separator_ = separator;
    // Cached icons carry the old separator outline but are keyed by colour alone, so they would be
    // reused with the wrong outline if kept.
    swatches_.clear();
    endResetModel();
}

int ColorRowModel::rowOf(const std::string& id) const {
    const auto found = std::find_if(rows_.begin(), rows_.end(),
                                    [&](const ColorsModeState::Row& row) { return row.id == id; });
    return found == rows_.end() ? -1 : static_cast<int>(found - rows_.begin());
}

int ColorRowModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant ColorRowModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return {};
    const ColorsModeState::Row& row = rows_[static_cast<std::size_t>(index.row())];
    const QString title = QString::fromStdString(row.title);
    const QString pages = QString::fromStdString(row.pages);
    switch (role) {
    case Qt::DisplayRole:
        return title + QLatin1Char('\n') + pages;
    case Qt::ToolTipRole:
        return pages;
    case Qt::AccessibleTextRole:
        return title + QStringLiteral(", ") + pages;
    case Qt::DecorationRole: {
        const QString color = QString::fromStdString(row.color);
        // The cache is mutable so that this const method can fill it. Two rows with the same
        // colour string cause one drawing.
        auto swatch = swatches_.find(color);
        if (swatch == swatches_.end())
            swatch = swatches_.insert(color, ColorSamples::swatch(row.color, 24, 4, separator_));
        return *swatch;
    }
    default:
        return {};
    }
}

} // namespace pelorin
