/*
 * Brings a Qt list model in line with a new page plan by comparing the plan with the rows on show.
 * Pages in a new order go through the layout signals, a shorter plan in the old order through row
 * removals, and anything else through a reset. After a reordering or removal, a last pass copies
 * over the rotations that differ. The source page number identifies a row throughout, so the code
 * counts on a page appearing once in a plan.
 */
#include "Pelorin/model/tools/PagePlanListModel.h"

#include <algorithm>
#include <map>
#include <set>

namespace pelorin {

namespace {

using Entries = std::vector<PagePlan::Entry>;

std::set<std::int64_t> planSources(const Entries& entries) {
    std::set<std::int64_t> sources;
    for (const PagePlan::Entry& entry : entries)
        sources.insert(entry.source);
    return sources;
}

// Whether `part` holds some of `whole`'s pages in `whole`'s order and nothing else.
bool keepsOrderOf(const Entries& part, const Entries& whole) {
    auto next = whole.begin();
    // One forward walk over `whole`: pages 1, 4 are found in 1, 2, 3, 4, but for 4, 1 nothing is
    // left to search after 4, so the result is false. An empty `part` gives true.
    for (const PagePlan::Entry& entry : part) {
        next = std::find_if(next, whole.end(), [&](const PagePlan::Entry& held) {
            return held.source == entry.source;
        });
        if (next == whole.end())
            return false;
        ++next;
    }
    return true;
}

} // namespace

PagePlanListModel::PagePlanListModel(QObject* parent) : QAbstractListModel(parent) {}

void PagePlanListModel::setPlan(const PagePlan& plan) {
    const Entries& wanted = plan.entries();
    if (wanted == entries_)
        return;
    // A plan that differs only in rotation also comes this way: every row maps to itself, and the
    // loop at the end reports the turned pages.
    if (wanted.size() == entries_.size() && planSources(wanted) == planSources(entries_)) {
        reorder(wanted);
    } else if (wanted.size() < entries_.size() && keepsOrderOf(wanted, entries_)) {
        removeLeftOut(wanted);
    } else {
        // Also taken when one plan both drops and moves pages, such as 1, 2, 3 becoming 3, 1. A
        // reset invalidates the persistent indexes, so selections are lost.
        beginResetModel();
        entries_ = wanted;
        endResetModel();
        return;
    }
    // The rows now hold the wanted pages in the wanted order; only rotations may differ.
    for (std::size_t row = 0; row < entries_.size(); ++row) {
        if (entries_[row].rotate != wanted[row].rotate) {
            entries_[row].rotate = wanted[row].rotate;
            const QModelIndex changed = index(static_cast<int>(row));
            emit dataChanged(changed, changed);
        }
    }
}

void PagePlanListModel::reorder(const Entries& wanted) {
    // Must come before the persistent indexes are read, because views and proxies may create
    // theirs in answer to this signal.
    emit layoutAboutToBeChanged();
    std::map<std::int64_t, int> newRows;
    for (std::size_t row = 0; row < wanted.size(); ++row)
        newRows[wanted[row].source] = static_cast<int>(row);
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    for (const QModelIndex& held : before) {
        // Held rows still refer to the old order, so this lookup has to happen before `entries_`
        // is replaced. `at` finds every page because `setPlan` has compared the two source sets.
        const std::int64_t source = entries_[static_cast<std::size_t>(held.row())].source;
        after.push_back(index(newRows.at(source), held.column()));
    }
    // The rotations stay those of the old rows here, so that the caller sees what changed.
    Entries moved(wanted.size());
    // With rows 1, 2, 3 and a wanted order of 3, 1, 2, page 1 maps to row 1, so the old row 0
    // lands there.
    for (const PagePlan::Entry& entry : entries_)
        moved[static_cast<std::size_t>(newRows.at(entry.source))] = entry;
    entries_ = std::move(moved);
    changePersistentIndexList(before, after);
    emit layoutChanged();
}

void PagePlanListModel::removeLeftOut(const Entries& wanted) {
    const std::set<std::int64_t> kept = planSources(wanted);
    // From the end, one run of adjacent left-out rows at a time.
    int row = static_cast<int>(entries_.size()) - 1;
    while (row >= 0) {
        // Going backwards keeps the lower row numbers valid after each erase. With pages 1 to 5
        // and only 1 and 4 kept, row 4 goes first, then rows 1 to 2 together.
        if (kept.contains(entries_[static_cast<std::size_t>(row)].source)) {
            --row;
            continue;
        }
        const int last = row;
        while (row > 0 && !kept.contains(entries_[static_cast<std::size_t>(row - 1)].source))
            --row;
        beginRemoveRows(QModelIndex(), row, last);
        entries_.erase(entries_.begin() + row, entries_.begin() + last + 1);
        endRemoveRows();
        --row;
    }
}

std::optional<int> PagePlanListModel::rowOf(std::int64_t source) const {
    const auto found =
        std::find_if(entries_.begin(), entries_.end(),
                     [&](const PagePlan::Entry& entry) { return entry.source == source; });
    if (found == entries_.end())
        return std::nullopt;
    return static_cast<int>(found - entries_.begin());
}

QString PagePlanListModel::pageLine(std::int64_t source) {
    return QStringLiteral("Page %1").arg(source);
}

std::optional<QString> PagePlanListModel::rotationLine(std::int64_t rotate) {
    if (rotate == 0)
        return std::nullopt;
    return QStringLiteral("Rotated %1\u00B0 clockwise").arg(rotate);
}

int PagePlanListModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a list row, and rows have no children.
    return parent.isValid() ? 0 : static_cast<int>(entries_.size());
}

QVariant PagePlanListModel::data(const QModelIndex& index, int role) const {
    // Also turns away rows past the end and indexes of other models, which keeps the element
    // access below in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const PagePlan::Entry& entry = entries_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return pageLine(entry.source);
    case Qt::AccessibleTextRole: {
        // The row is one element for assistive technology: its lines read together.
        const std::optional<QString> rotation = rotationLine(entry.rotate);
        return rotation ? pageLine(entry.source) + QStringLiteral(", ") + *rotation
                        : pageLine(entry.source);
    }
    case SourceRole:
        // The explicit qint64 fixes the type stored in the variant, since std::int64_t is a
        // different type on some platforms.
        return QVariant::fromValue<qint64>(entry.source);
    case RotateRole:
        return QVariant::fromValue<qint64>(entry.rotate);
    case RotationLineRole:
        return rotationLine(entry.rotate).value_or(QString());
    default:
        return {};
    }
}

} // namespace pelorin
