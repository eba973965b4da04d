#pragma once

#include "Pelorin/model/structure/StructureSheetCallbacks.h"
#include "core/model/StructureItem.h"

#include <QDialog>

#include <memory>
#include <string>
#include <vector>

class QButtonGroup;
class QGridLayout;
class QLabel;
class QListView;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QStringListModel;

namespace pelorin {

class Announcer;
class AnnouncingLabel;
class GroupingSheetModel;

// The sheet "Group selected content": turns the selected element of the workspace's plan and the
// consecutive siblings after it into a table or a list, previews which element lands in which
// cell or item, and hands the regrouped plan to the workspace through `apply`. It closes itself
// (accepted) after a successful apply and on Cancel or Escape (rejected, nothing applied); a
// failure stays in its error line, announced through `announcer`.
class StructureGroupingView final : public QDialog {
    Q_OBJECT

public:
    // The size the sheet asks of its host.
    static constexpr int wantedWidth = 720;
    static constexpr int wantedHeight = 600;

    StructureGroupingView(std::vector<StructureItem> plan, std::string selected, ElementLabel label,
                          PlanReceiver apply, Announcer& announcer, QWidget* parent = nullptr);
    ~StructureGroupingView() override;

    const GroupingSheetModel& model() const { return *model_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    QWidget* makeHeader();
    QWidget* makePicker();
    QWidget* makeTablePage();
    QWidget* makeListPage();
    QWidget* makeFooter();
    void tintError();
    void refresh();
    void refreshPreview();
    void applyGrouping();

    std::unique_ptr<GroupingSheetModel> model_;
    QButtonGroup* kinds_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    QSpinBox* rows_ = nullptr;
    QSpinBox* columns_ = nullptr;
    QSpinBox* headerRows_ = nullptr;
    QSpinBox* headerColumns_ = nullptr;
    QSpinBox* count_ = nullptr;
    QGridLayout* preview_ = nullptr;
    QLabel* previewNote_ = nullptr;
    QStringListModel* listRows_ = nullptr;
    QListView* list_ = nullptr;
    AnnouncingLabel* error_ = nullptr;
    QLabel* available_ = nullptr;
    QPushButton* apply_ = nullptr;
};

} // namespace pelorin
