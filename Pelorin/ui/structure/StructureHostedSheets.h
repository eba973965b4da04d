#pragma once

#include "Pelorin/model/structure/StructureWorkspaceModel.h"

#include <QObject>
#include <QPointer>

#include <map>

class QDialog;
class QWidget;

namespace pelorin {

class Announcer;

// Presents the sheets the structure workspace hosts over itself while their flags are on: the
// grouping sheet, local suggestions, page regions, the table grid, the tagging proposal and the
// image review. Each is built afresh from the workspace's values at that moment and hands its
// results back through the workspace's result callbacks; closing it turns its flag off. A sheet
// whose condition does not hold has nothing to show, and its flag is turned off at once. The
// open sheets read again whether editing is allowed whenever the workspace says that may have
// changed.
class StructureHostedSheets final : public QObject {
    Q_OBJECT

public:
    using Sheet = StructureWorkspaceModel::HostedSheet;

    // The sheets open over `anchor`'s window and are its children.
    StructureHostedSheets(StructureWorkspaceModel& workspace, Announcer& announcer,
                          QWidget& anchor);

    // The open sheet for `sheet`; none while it is not shown.
    QDialog* shown(Sheet sheet) const;

private:
    void present();
    QDialog* build(Sheet sheet);
    void editingChanged();

    StructureWorkspaceModel& workspace_;
    Announcer& announcer_;
    QWidget& anchor_;
    std::map<Sheet, QPointer<QDialog>> open_;
};

} // namespace pelorin
