#include "Pelorin/model/structure/GroupingSheetModel.h"

#include "core/base/LocalError.h"
#include "core/base/Text.h"
#include "core/structure/StructureGrouping.h"

#include <algorithm>

namespace pelorin {

GroupingSheetModel::GroupingSheetModel(std::vector<StructureItem> plan, std::string selected,
                                       ElementLabel label, PlanReceiver apply, QObject* parent)
    : QObject(parent), plan_(std::move(plan)), selected_(std::move(selected)),
      label_(std::move(label)), apply_(std::move(apply)) {}

void GroupingSheetModel::setKind(std::string kind) {
    if (kind == kind_)
        return;
    kind_ = std::move(kind);
    emit changed();
}

void GroupingSheetModel::setRows(std::int64_t rows) {
    update(rows_, rows, 1, maximumSide);
}

void GroupingSheetModel::setColumns(std::int64_t columns) {
    update(columns_, columns, 1, maximumSide);
}

void GroupingSheetModel::setHeaderRows(std::int64_t headerRows) {
    update(headerRows_, headerRows, 0, rows_);
}

void GroupingSheetModel::setHeaderColumns(std::int64_t headerColumns) {
    update(headerColumns_, headerColumns, 0, columns_);
}

void GroupingSheetModel::setCount(std::int64_t count) {
    update(count_, count, 1, maximumCount);
}

void GroupingSheetModel::update(std::int64_t& field, std::int64_t value, std::int64_t lowest,
                                std::int64_t highest) {
    value = std::clamp(value, lowest, highest);
    if (field == value)
        return;
    field = value;
    emit changed();
}

std::vector<StructureItem> GroupingSheetModel::candidates() const {
    return StructureGrouping::candidates(plan_, selected_);
}

std::int64_t GroupingSheetModel::needed() const {
    return buildsTable() ? rows_ * columns_ : count_;
}

bool GroupingSheetModel::canApply() const {
    return static_cast<std::int64_t>(candidates().size()) >= needed();
}

std::string GroupingSheetModel::availableText() const {
    return Text::counted(static_cast<std::int64_t>(candidates().size()), "consecutive element",
                         "consecutive elements") +
           " available";
}

std::vector<std::vector<GroupingPreviewCell>> GroupingSheetModel::previewCells() const {
    const std::vector<StructureItem> taken = candidates();
    std::vector<std::vector<GroupingPreviewCell>> grid;
    for (std::int64_t row = 0; row < std::min(rows_, previewRows); ++row) {
        std::vector<GroupingPreviewCell>& cells = grid.emplace_back();
        for (std::int64_t column = 0; column < std::min(columns_, previewColumns); ++column) {
            // Positions follow the whole width of the table, also where the preview cuts it.
            const auto position = static_cast<std::size_t>(row * columns_ + column);
            const bool missing = position >= taken.size();
            cells.push_back({missing ? std::string(missingContent) : label_(taken[position]),
                             missing, row < headerRows_ || column < headerColumns_});
        }
    }
    return grid;
}

bool GroupingSheetModel::previewCut() const {
    return rows_ > previewRows || columns_ > previewColumns;
}

std::vector<std::string> GroupingSheetModel::listRows() const {
    const std::vector<StructureItem> taken = candidates();
    const std::size_t shown = std::min(taken.size(), static_cast<std::size_t>(count_));
    std::vector<std::string> rows;
    rows.reserve(shown);
    for (std::size_t index = 0; index < shown; ++index)
        rows.push_back(std::to_string(index + 1) + ". " + label_(taken[index]));
    return rows;
}

bool GroupingSheetModel::apply() {
    try {
        apply_(buildsTable() ? StructureGrouping::table(plan_, selected_, rows_, columns_,
                                                        headerRows_, headerColumns_)
                             : StructureGrouping::list(plan_, selected_, count_));
    } catch (const LocalError& failure) {
        if (error_ != failure.sentence()) {
            error_ = failure.sentence();
            emit changed();
        }
        return false;
    }
    return true;
}

} // namespace pelorin
