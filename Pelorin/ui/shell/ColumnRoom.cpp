#include "Pelorin/ui/shell/ColumnRoom.h"

#include <QTimer>

namespace pelorin {

ColumnRoom::ColumnRoom(MakeRoom makeRoom, ShowInspector showInspector, QObject* parent)
    : QObject(parent), makeRoom_(std::move(makeRoom)), showInspector_(std::move(showInspector)) {}

void ColumnRoom::setShowInspector(bool wanted) {
    wanted_ = wanted;
    if (!wanted) {
        show(false);
        return;
    }
    makeRoom_(true);
    // The window has grown; the column opens on the next turn, unless the wish was withdrawn.
    QTimer::singleShot(0, this, [this] {
        if (wanted_)
            show(true);
    });
}

void ColumnRoom::setColumns(Columns columns) {
    if (columns == columns_)
        return;
    columns_ = columns;
    makeRoom_(inspectorShown_);
}

void ColumnRoom::show(bool shown) {
    if (shown == inspectorShown_)
        return;
    inspectorShown_ = shown;
    showInspector_(shown);
}

} // namespace pelorin
