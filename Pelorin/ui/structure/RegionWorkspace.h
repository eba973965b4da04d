#pragma once

#include "Pelorin/model/structure/RegionWorkspaceModel.h"
#include "Pelorin/ui/widgets/canvas/CanvasSource.h"
#include "Pelorin/ui/widgets/canvas/PDFCanvas.h"
#include "core/base/Bytes.h"
#include "core/base/Shared.h"
#include "core/model/PDFInspection.h"
#include "core/model/StructureItem.h"

#include <QDialog>

#include <memory>

#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace pelorin {

class AccessibleAnnouncer;
class RegionItemListModel;
class RegionPage;
class WrappedRowList;

// The page-region sheet: the person picks content of one page by dragging a rectangle or typing
// its coordinates, reviews the chosen items and gives them one role or wraps them in a new
// section. The document is never changed here: each result goes to the host through `apply`,
// built on the host's plan as it stands at that moment, so actions taken one after another while
// the sheet stays open all hold.
class RegionWorkspace final : public QDialog {
    Q_OBJECT

public:
    using CanEdit = RegionWorkspaceModel::CanEdit;
    // Takes a new plan and the id of the element to select; throws LocalError when it refuses.
    using Apply = RegionWorkspaceModel::Apply;
    // The host's plan as it stands when asked.
    using CurrentPlan = RegionWorkspaceModel::CurrentPlan;

    // `data` is the project's original PDF, `inspection` its inspection (shared with the host),
    // `plan` the host's plan at opening and `startPage` the 1-based page the host shows.
    // `currentPlan` answers the host's plan when an action runs; without it the sheet keeps to
    // `plan`.
    RegionWorkspace(SharedBytes data, Shared<PDFInspection> inspection,
                    std::vector<StructureItem> plan, int startPage, CanEdit canEdit, Apply apply,
                    CurrentPlan currentPlan, QWidget* parent = nullptr,
                    CanvasOpener opener = PDFCanvas::defaultOpener());
    ~RegionWorkspace() override;

    RegionWorkspaceModel& model() { return model_; }
    RegionPage& regionPage() { return *page_; }
    QSpinBox& pageStepper() { return *stepper_; }
    QPushButton& assignButton() { return *assign_; }
    QPushButton& groupButton() { return *group_; }
    QPushButton& selectButton() { return *select_; }
    QLineEdit& coordinateField(int index) { return *fields_.at(static_cast<std::size_t>(index)); }
    WrappedRowList& itemList() { return *items_; }

    // Reads the host's plan again and shows the model as it stands, asking `canEdit` again: the
    // host calls it when its plan or whether editing is allowed may have changed.
    void refresh();

private:
    QWidget* buildHeader();
    QWidget* buildControls();
    QWidget* buildCoordinates();
    // Shows the model as it stands.
    void showModel();
    void refreshFields();

    RegionWorkspaceModel model_;
    SharedBytes data_;
    CanvasOpener opener_;
    RegionPage* page_ = nullptr;
    std::unique_ptr<AccessibleAnnouncer> announcer_;
    QLabel* error_ = nullptr;
    QSpinBox* stepper_ = nullptr;
    std::vector<QLineEdit*> fields_;
    QPushButton* select_ = nullptr;
    QLabel* status_ = nullptr;
    RegionItemListModel* rows_ = nullptr;
    WrappedRowList* items_ = nullptr;
    QComboBox* role_ = nullptr;
    QPushButton* assign_ = nullptr;
    QPushButton* group_ = nullptr;
};

} // namespace pelorin
