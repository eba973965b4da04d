#pragma once

#include "Pelorin/model/colour/ColorsModeState.h"

#include <QAbstractListModel>
#include <QColor>
#include <QHash>
#include <QIcon>

#include <string>
#include <vector>

namespace pelorin {

// The list of "All colors" as an item model: one row per colour instruction, with its title and
// pages as two lines and a swatch. A row's texts and swatch are made only when a view shows it,
// and one swatch serves every row of its colour, so a document of tens of thousands of
// instructions lists at once.
class ColorRowModel final : public QAbstractListModel {
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    // Replaces the rows; swatches are outlined in `separator`.
    void setRows(std::vector<ColorsModeState::Row> rows, const QColor& separator);
    const std::vector<ColorsModeState::Row>& rows() const { return rows_; }
    // The row of the instruction `id`, or -1.
    int rowOf(const std::string& id) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<ColorsModeState::Row> rows_;
    QColor separator_;
    mutable QHash<QString, QIcon> swatches_;
};

} // namespace pelorin
